#include "platform/qt/application_setup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

#include "platform/qt/fonts.h"

namespace qtdisplay {
namespace {

// The face the windows' definitions name for their dialogs.
constexpr char kWindowsFace[] = "MS Sans Serif";

}  // namespace

void SpeakSpanish(QApplication& application) {
  const QLocale spanish(QLocale::Spanish, QLocale::Spain);
  QLocale::setDefault(spanish);
  // Owned by the application, so that it lives as long as the texts it translates.
  auto* translator = new QTranslator(&application);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
    std::fprintf(stderr,
                 "Qt's Spanish translations are not installed in %s: its dialogs stay in English\n",
                 qPrintable(folder));
    delete translator;
    return;
  }
  QCoreApplication::installTranslator(translator);
}

void UseTheWindowsFace() {
  QApplication::setFont(
      FontFor(rt::FontDefinition{kWindowsFace, 0, QFont::Normal}, QApplication::font()));
}

void SetUpApplication(QApplication& application) {
  SpeakSpanish(application);
  UseTheWindowsFace();
}

}  // namespace qtdisplay
