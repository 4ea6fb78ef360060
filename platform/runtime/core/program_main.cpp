#include "platform/runtime/core/program_main.h"

#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/runtime/core/runtime.h"
#include "platform/runtime/headless/headless_display.h"

namespace rt {

int Main(int argc, char** argv, const std::function<int(int, char**)>& entry,
         const DisplayHostFactory& desktop) {
  const char* choice = std::getenv("TOBRI_DISPLAY");
  const bool headless = !desktop || (choice != nullptr && std::strcmp(choice, "headless") == 0);
  try {
    if (!headless) {
      std::unique_ptr<DisplayHost> host = desktop(argc, argv);
      if (host) return host->Run([&] { return entry(argc, argv); });
    }
    HeadlessDisplay display;
    Session session(RuntimeOptions{&display});
    return entry(argc, argv);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace rt
