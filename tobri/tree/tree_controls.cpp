#include "tobri/tree/tree_controls.h"

#include <vector>

#include "tobri/access/listed_controls.h"
#include "tobri/resources/tree_window.h"

namespace tobri {
namespace {

constexpr int kFieldsUnderRules[] = {kUserDefinedButton, kExpandAllButton, kContractAllButton,
                                     kLocFind, kHideTreeButton};

}  // namespace

std::span<const ListedControl> TreeControls() {
  static const std::vector<ListedControl> controls = ControlsOf(TreeWindow(), kFieldsUnderRules);
  return controls;
}

}  // namespace tobri
