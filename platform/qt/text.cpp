/*
 * Converts text between Windows-1252 and QString by way of UTF-8, handing over explicit byte
 * lengths so that no conversion here looks for a terminating zero.
 */
#include "platform/qt/text.h"

#include "platform/runtime/text/codepage.h"

namespace qtdisplay {

QString FromCp1252(std::string_view text) {
  const std::string utf8 = rt::Utf8FromCp1252(text);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToCp1252(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return rt::Cp1252FromUtf8(
      std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace qtdisplay
