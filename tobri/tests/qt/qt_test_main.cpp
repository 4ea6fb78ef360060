// The menu's Qt tests share one QApplication, offscreen, so that they run on a machine without a desktop.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/application_setup.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  qtdisplay::SetUpApplication(application);
  return RUN_ALL_TESTS();
}
