#include "tobri/shell/drag_setting.h"

#include "platform/winapi/system_parameters.h"

namespace tobri {
namespace {

// Passed where the call wants a pointer it does not read.
int zero = 0;

}  // namespace

void DragSetting::SwitchOff() {
  std::lock_guard lock(mutex_);
  SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &saved_, 0);
  if (saved_ == 1) {
    SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, 0, &zero, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
  }
}

void DragSetting::Restore() {
  std::lock_guard lock(mutex_);
  if (saved_ != 1 || restored_) return;
  restored_ = true;
  SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, 1, &zero, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
}

}  // namespace tobri
