#pragma once

#include <span>
#include <string>
#include <vector>

#include "tobri/access/control_access.h"

namespace tobri::testing {

// The control names of a window's control table, in its order.
inline std::vector<std::string> Names(std::span<const ListedControl> table) {
  std::vector<std::string> names;
  for (const ListedControl& control : table) names.emplace_back(control.name);
  return names;
}

}  // namespace tobri::testing
