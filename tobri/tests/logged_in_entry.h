#pragma once

#include <functional>
#include <string>

namespace tobri::testing {

// The entry of a headless program whose thread 1 runs `body` as a window's thread runs once `user`
// has logged in to the demo's application: with TOBRI.INI read and the security library
// initialised, which is killed after the body. The entry answers 0.
std::function<int()> LoggedInEntry(std::string user, std::function<void()> body);

}  // namespace tobri::testing
