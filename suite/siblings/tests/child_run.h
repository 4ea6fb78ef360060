#pragma once

#include <string>
#include <vector>

namespace siblings::testing {

struct ChildResult {
  // The exit code, or -1 when the child did not exit normally (a signal ended it).
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs `program` with exactly these arguments (no shell, any bytes), and collects what it wrote.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace siblings::testing
