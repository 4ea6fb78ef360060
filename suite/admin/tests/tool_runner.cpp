#include "suite/admin/tests/tool_runner.h"

namespace admin::testing {

RunResult RunAdmin(const std::vector<std::string>& arguments, std::string_view input,
                   const std::filesystem::path& directory) {
  return RunProgram(TOBRI_ADMIN_PATH, arguments, input, directory);
}

}  // namespace admin::testing
