#include "platform/qt/fontconfig_preload.h"

#include <fontconfig/fontconfig.h>

namespace qtdisplay {

// FcInit sets fontconfig's current configuration once, atomically; Qt's own FcInit then returns at
// once. A failed load leaves nothing set, and Qt tries again and reports it as it would have.
FontconfigPreload::FontconfigPreload() : loading_([] { FcInit(); }) {}

FontconfigPreload::~FontconfigPreload() { Wait(); }

void FontconfigPreload::Wait() {
  if (loading_.joinable()) loading_.join();
}

}  // namespace qtdisplay
