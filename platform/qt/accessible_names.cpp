/*
 * Works out the texts screen readers speak, by trying sources in order and taking the first that
 * is not blank. Snapshot texts arrive in code page 1252 and are converted before they are trimmed
 * and compared.
 */
#include "platform/qt/accessible_names.h"

#include "platform/qt/text.h"

namespace qtdisplay {
namespace {

// The text of an entry or a list is its content, not its name, so it must not be read as a label.
bool ShowsItsTextAsLabel(rt::ControlKind kind) {
  switch (kind) {
    case rt::ControlKind::Button:
    case rt::ControlKind::CheckBox:
    case rt::ControlKind::Prompt:
    case rt::ControlKind::Tab:
      return true;
    case rt::ControlKind::Entry:
    case rt::ControlKind::List:
    case rt::ControlKind::DropList:
    case rt::ControlKind::Sheet:
      return false;
  }
  return false;
}

}  // namespace

QString WithoutMnemonic(const QString& text) {
  QString plain;
  plain.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A doubled mark skips its first half and keeps the second, so "R&&D &Plan" becomes "R&D
    // Plan"; a single mark at the end is dropped.
    const bool doubled = text[i] == u'&' && i + 1 < text.size() && text[i + 1] == u'&';
    if (doubled) ++i;
    if (text[i] != u'&' || doubled) plain += text[i];
  }
  return plain;
}

QString ControlName(const rt::ControlSnapshot& control) {
  if (ShowsItsTextAsLabel(control.kind)) {
    const QString text = WithoutMnemonic(FromCp1252(control.text)).trimmed();
    if (!text.isEmpty()) return text;
  }
  const QString help = FromCp1252(control.help).trimmed();
  if (!help.isEmpty()) return help;
  return FromCp1252(control.accessible_name).trimmed();
}

QString ControlDescription(const rt::ControlSnapshot& control) {
  QString description = FromCp1252(control.help).trimmed();
  if (description.isEmpty() && control.column)
    description = FromCp1252(control.column->tip).trimmed();
  // When the help already served as the name, repeating it would make a reader say it twice.
  return description == ControlName(control) ? QString() : description;
}

QString WindowName(const rt::WindowSnapshot& window) {
  const QString caption = FromCp1252(window.caption).trimmed();
  return caption.isEmpty() ? FromCp1252(window.accessible_name).trimmed() : caption;
}

QString StatusZoneName(std::size_t zone, const QString& text) {
  if (!text.trimmed().isEmpty()) return text;
  return QStringLiteral("Zona de estado %1").arg(zone + 1);
}

QString StatusBarName() { return QStringLiteral("Barra de estado"); }

}  // namespace qtdisplay
