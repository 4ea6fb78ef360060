#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tobri/access/control_access.h"

namespace tobri::testing {

// The control names of a window's control table, in its order.
template <std::size_t N>
std::vector<std::string> Names(const ListedControl (&table)[N]) {
  std::vector<std::string> names;
  for (const ListedControl& control : table) names.emplace_back(control.name);
  return names;
}

}  // namespace tobri::testing
