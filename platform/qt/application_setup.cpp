#include "platform/qt/application_setup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QTranslator>
#include <cstdio>

#include "platform/qt/fonts.h"

namespace qtdisplay {
namespace {

// The face the windows' definitions name for their dialogs.
constexpr char kWindowsFace[] = "MS Sans Serif";

class KeyboardMenusStyle final : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == QStyle::SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

}  // namespace

void SpeakSpanish(QApplication& application) {
  const QLocale spanish(QLocale::Spanish, QLocale::Spain);
  QLocale::setDefault(spanish);
  // Owned by the application, so that it lives as long as the texts it translates.
  auto* translator = new QTranslator(&application);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
    std::fprintf(stderr, "Qt's Spanish translations are not installed in %s: its dialogs stay in English\n",
                 qPrintable(folder));
    delete translator;
    return;
  }
  QCoreApplication::installTranslator(translator);
}

void ReachMenusFromTheKeyboard() {
  // The application takes ownership of the style.
  QApplication::setStyle(new KeyboardMenusStyle);
}

void UseTheWindowsFace() {
  QApplication::setFont(FontFor(rt::FontDefinition{kWindowsFace, 0, QFont::Normal}, QApplication::font()));
}

void SetUpApplication(QApplication& application) {
  SpeakSpanish(application);
  ReachMenusFromTheKeyboard();
  UseTheWindowsFace();
}

}  // namespace qtdisplay
