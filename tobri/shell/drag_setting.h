#pragma once

#include <mutex>

namespace tobri {

// The desktop's drag-full-windows setting, switched off while the program runs when it was on.
// Restore does its work once, from whichever thread gets there first: the program's end, or the
// termination watcher just before it ends the process at once.
class DragSetting {
 public:
  void SwitchOff();
  void Restore();

 private:
  std::mutex mutex_;
  // The setting when the program started (1 = on).
  int saved_ = 0;
  bool restored_ = false;
};

}  // namespace tobri
