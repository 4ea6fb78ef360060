/*
 * Turns the place of a store into command-line words and runs the built tool with them, so that a
 * test reads the same for a file and for a server.
 */
#include "suite/admin/tests/tool_runner.h"

namespace admin::testing {

RunResult RunAdmin(const std::vector<std::string>& arguments, std::string_view input,
                   const std::filesystem::path& directory) {
  return RunProgram(TOBRI_ADMIN_PATH, arguments, input, directory);
}

std::vector<std::string> StoreWords(const StorePlace& place, std::string_view server_option) {
  // A file is named by its path alone, so the option is used only for a server.
  if (place.GetEngine() == kev55::testing::Engine::File) return {place.File().string()};
  return {std::string(server_option), place.ConnectionString()};
}

std::vector<std::string> OnStore(std::string_view command, const StorePlace& place,
                                 const std::vector<std::string>& rest) {
  std::vector<std::string> words{std::string(command)};
  for (std::string& word : StoreWords(place, "--server")) words.push_back(std::move(word));
  words.insert(words.end(), rest.begin(), rest.end());
  return words;
}

std::string ListEverything(const StorePlace& place, const std::filesystem::path& directory) {
  std::string listed;
  for (const char* kind :
       {"companies", "users", "applications", "grants", "rules", "control-rules", "procedures"}) {
    const RunResult result = RunAdmin(OnStore("list", place, {kind}), "", directory);
    // One failed listing discards those before it, so a partial text is never taken for the whole
    // store.
    if (result.exit_code != 0) return {};
    listed += result.out;
  }
  return listed;
}

}  // namespace admin::testing
