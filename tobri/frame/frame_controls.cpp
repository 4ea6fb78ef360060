/*
 * Builds the frame's control table on the first call and hands out a view of that static vector
 * afterwards.
 */
#include "tobri/frame/frame_controls.h"

#include <vector>

#include "tobri/access/listed_controls.h"
#include "tobri/resources/frame_window.h"

namespace tobri {

std::span<const ListedControl> FrameControls() {
  static const std::vector<ListedControl> controls = MenuEntriesOf(FrameWindow());
  return controls;
}

}  // namespace tobri
