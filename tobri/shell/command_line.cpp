#include "tobri/shell/command_line.h"

#include <cstring>

#include "platform/runtime/text/codepage.h"

namespace tobri {
namespace {

int kept_count = 0;
char** kept_arguments = nullptr;

}  // namespace

void KeepCommandLine(int argc, char** argv) {
  kept_count = argc;
  kept_arguments = argv;
}

std::string Argument(int position) {
  if (kept_arguments == nullptr || position < 1 || position >= kept_count) return {};
  return rt::Cp1252FromUtf8(kept_arguments[position]);
}

void WipeArgument(int position) {
  if (kept_arguments == nullptr || position < 1 || position >= kept_count) return;
  char* argument = kept_arguments[position];
  std::memset(argument, 'x', std::strlen(argument));
}

}  // namespace tobri
