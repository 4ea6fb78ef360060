/*
 * Builds the frame's data, window, toolbar and resizer, then runs the controller over them and
 * keeps its result in GLOBALRESPONSE. The controller comes last because it refers to the others.
 */
#include "tobri/frame/frame.h"

#include "tobri/frame/frame_controller.h"
#include "tobri/resources/frame_window.h"
#include "tobri/shell/libraries.h"
#include "tobri/windows/protocol.h"

namespace tobri {

void Frame() {
  std::uint8_t& response = GLOBALRESPONSE;
  FrameData data;
  rt::Window window(FrameWindow(), std::string(kFrameProcedure));
  classlib::ToolbarClass toolbar;
  FrameResizer resizer;
  FrameController controller(window, data, toolbar, resizer);
  response = static_cast<std::uint8_t>(controller.Run());
}

}  // namespace tobri
