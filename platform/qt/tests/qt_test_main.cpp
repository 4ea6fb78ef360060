// The Qt display's tests share one QApplication. They run offscreen unless TOBRI_TEST_QT_PLATFORM
// names another Qt platform (xcb under Xvfb, say), to try the same input on a real window system.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/application_setup.h"

int main(int argc, char** argv) {
  const QByteArray platform = qgetenv("TOBRI_TEST_QT_PLATFORM");
  qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  qtdisplay::SetUpApplication(application);
  return RUN_ALL_TESTS();
}
