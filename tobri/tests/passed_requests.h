#pragma once

#include <memory>
#include <vector>

#include "platform/classlib/window_manager.h"

namespace tobri::testing {

// Runs the window's update procedure 1 asking for a change, and answers the requests that the
// procedure was handed.
inline std::vector<classlib::Request> RequestsPassedOn(classlib::WindowManager& window) {
  const auto seen = std::make_shared<std::vector<classlib::Request>>();
  window.AddUpdateProcedure(1, [seen](classlib::Request request) {
    seen->push_back(request);
    return classlib::Level::Benign;
  });
  window.Run(1, classlib::Request::Change);
  return *seen;
}

}  // namespace tobri::testing
