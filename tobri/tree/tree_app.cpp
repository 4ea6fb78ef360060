#include "tobri/tree/tree_app.h"

#include "platform/classlib/toolbar_class.h"
#include "platform/runtime/window/list_binding.h"
#include "tobri/resources/tree_window.h"
#include "tobri/shell/libraries.h"
#include "tobri/tree/tree_controller.h"
#include "tobri/tree/tree_controls.h"
#include "tobri/windows/protocol.h"

namespace tobri {

void TreeApp() {
  auto data = std::make_unique<TreeData>();
  rt::QueueBinding<QPRC> rows(data->rows);
  rt::Window window(TreeWindow(), std::string(kTreeProcedure));
  window.BindList(kTreeList, rows);
  window.BindList(kOptionList, rows);
  window.BindByte(kLocExact, data->LOC_EXACT);
  window.BindText(kLocFind, data->loc_find.Ref());
  classlib::ToolbarClass toolbar;
  TreeController controller(window, *data, toolbar);
  GLOBALRESPONSE = static_cast<std::uint8_t>(controller.Run());
}

void PrepareTreeApp() {
  TreeWindow();
  TreeControls();
}

}  // namespace tobri
