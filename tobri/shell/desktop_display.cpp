#include "tobri/shell/desktop_display.h"

#ifdef TOBRI_WITH_QT
#include "platform/qt/qt_host.h"
#endif

namespace tobri {

rt::DisplayHostFactory DesktopDisplay() {
#ifdef TOBRI_WITH_QT
  return &qtdisplay::MakeHost;
#else
  return nullptr;
#endif
}

}  // namespace tobri
