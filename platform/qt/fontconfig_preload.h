#pragma once

#include <thread>

namespace qtdisplay {

// Fontconfig's first load, its configuration files and the list of installed fonts, is most of what
// the first font a program uses costs. Started on a thread of its own as the display starts, it
// runs beside Qt's own start-up; Qt's font database then finds fontconfig loaded.
class FontconfigPreload {
 public:
  FontconfigPreload();
  // Waits for the load, as Wait does.
  ~FontconfigPreload();
  FontconfigPreload(const FontconfigPreload&) = delete;
  FontconfigPreload& operator=(const FontconfigPreload&) = delete;

  // Called before the first font is used, so that Qt does not load a second configuration while
  // this one is loading.
  void Wait();

 private:
  std::thread loading_;
};

}  // namespace qtdisplay
