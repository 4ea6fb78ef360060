#pragma once

#include <string>
#include <vector>

namespace admin {

// Runs the tool on its arguments (without the program name) and gives the exit code: 0 done,
// 1 the store refused or failed, or check found users to see to, 2 the tool was called wrongly.
// Errors are one line on stderr.
int RunTool(const std::vector<std::string>& words);

}  // namespace admin
