#include "tobri/shell/command_line.h"

#include <string.h>

#include <cstring>

#include "platform/runtime/text/codepage.h"

namespace tobri {
namespace {

constexpr int kPasswordPosition = 2;

constexpr char kWipe = 'x';

int kept_count = 0;
char** kept_arguments = nullptr;
// The password as it stood in the argument memory before that was overwritten.
std::string kept_password;
// Where it stood, to tell a second call for the same command line from a new one.
const char* wiped = nullptr;

bool AlreadyKept(int argc, char** argv) {
  if (argv != kept_arguments || argc != kept_count || argc <= kPasswordPosition) return false;
  const char* password = argv[kPasswordPosition];
  if (password != wiped) return false;
  for (const char* at = password; *at != '\0'; ++at) {
    if (*at != kWipe) return false;
  }
  return true;
}

}  // namespace

void KeepCommandLine(int argc, char** argv) {
  if (AlreadyKept(argc, argv)) return;
  ForgetPassword();
  kept_count = argc;
  kept_arguments = argv;
  wiped = nullptr;
  if (argv == nullptr || argc <= kPasswordPosition || argv[kPasswordPosition] == nullptr) return;
  char* password = argv[kPasswordPosition];
  kept_password = password;
  std::memset(password, kWipe, std::strlen(password));
  wiped = password;
}

std::string Argument(int position) {
  if (kept_arguments == nullptr || position < 1 || position >= kept_count) return {};
  if (position == kPasswordPosition) return rt::Cp1252FromUtf8(kept_password);
  return rt::Cp1252FromUtf8(kept_arguments[position]);
}

void ForgetPassword() {
  explicit_bzero(kept_password.data(), kept_password.size());
  kept_password.clear();
}

}  // namespace tobri
