#pragma once

#include "platform/runtime/window/window_definition.h"

namespace qtdisplay {

// What a window's thread knows of the size its window has on screen, in dialog units: the size it
// asked for last, or the size last reported to it, whichever came later. A snapshot carries the
// window's size every time, so only a size the program newly asked for is applied; a size the
// window takes on screen is reported whenever the thread does not know it yet, a return to a size
// it had before included (tiling and then cascading gives a window back its earlier size).
class KnownSize {
 public:
  // True when the snapshot's size is to be applied: the program asked for it, and it is not the
  // size the window has been reported to have.
  bool ToApply(rt::Size asked) {
    if (asked == asked_) return false;
    asked_ = asked;
    if (asked == known_) return false;
    known_ = asked;
    return true;
  }
  // True when the size the window took on screen is to be reported.
  bool ToReport(rt::Size taken) {
    if (taken == known_) return false;
    known_ = taken;
    return true;
  }

 private:
  rt::Size asked_;
  rt::Size known_;
};

}  // namespace qtdisplay
