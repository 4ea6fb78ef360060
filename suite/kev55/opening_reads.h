#pragma once

#include <memory>

namespace kev55 {

class StoreSnapshot;

// While it lives, the lookups of the security library on the calling thread (O_VERIFI, LEERSPR,
// LEERSCC) read one state of the store through one StoreSnapshot: a window holds one for its
// opening, so that its procedure check, rules flag, option rows and control rules agree with each
// other whatever another program saves meanwhile. One made while another lives on the thread
// leaves the lookups to the first. Without a store it does nothing. Own thread only; it ends
// before the library's Kill.
class OpeningReads {
 public:
  OpeningReads();
  ~OpeningReads();
  OpeningReads(const OpeningReads&) = delete;
  OpeningReads& operator=(const OpeningReads&) = delete;

 private:
  std::unique_ptr<StoreSnapshot> snapshot_;
};

}  // namespace kev55
