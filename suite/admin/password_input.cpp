#include "suite/admin/password_input.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "suite/admin/arguments.h"
#include "suite/kev55/store/password_hash.h"

namespace admin {
namespace {

constexpr std::size_t kLongestPassword = 1024;

// The terminal's settings while echo is off, so that a signal can give the terminal back.
termios saved_terminal;
volatile std::sig_atomic_t echo_is_off = 0;

void RestoreAndStop(int signal_number) {
  if (echo_is_off) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_terminal);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// One line from standard input without its line end, into a buffer that never grows so that no
// copy of the password is left behind in freed memory. False at end of input before any byte.
bool ReadLine(std::string& line) {
  line.clear();
  line.reserve(kLongestPassword + 1);
  bool any = false;
  char byte = 0;
  while (true) {
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    any = true;
    if (byte == '\n') break;
    if (line.size() == kLongestPassword) {
      kev55::Wipe(line);
      throw Failure("the password is longer than " + std::to_string(kLongestPassword) + " bytes");
    }
    line.push_back(byte);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

void Say(std::string_view text) {
  const ssize_t ignored = write(STDERR_FILENO, text.data(), text.size());
  (void)ignored;
}

// Reads one line from the terminal with echo off, giving the terminal back however the read ends.
std::string AskWithoutEcho(std::string_view prompt) {
  Say(prompt);
  termios quiet = saved_terminal;
  quiet.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHOE | ECHOK | ECHONL));
  quiet.c_lflag |= ICANON;
  echo_is_off = 1;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  std::string line;
  bool got = false;
  try {
    got = ReadLine(line);
  } catch (...) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_terminal);
    echo_is_off = 0;
    Say("\n");
    throw;
  }
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_terminal);
  echo_is_off = 0;
  Say("\n");
  if (!got) throw Failure("no password was typed");
  return line;
}

std::string ReadFromTerminal(std::string_view user) {
  if (tcgetattr(STDIN_FILENO, &saved_terminal) != 0) throw Failure("the terminal cannot be read");
  struct sigaction restore {};
  restore.sa_handler = &RestoreAndStop;
  sigemptyset(&restore.sa_mask);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    sigaction(signal_number, &restore, nullptr);
  }
  std::string first = AskWithoutEcho("Password for " + std::string(user) + ": ");
  std::string second = AskWithoutEcho("The same password again: ");
  const bool same = first == second;
  kev55::Wipe(second);
  if (!same) {
    kev55::Wipe(first);
    throw Failure("the two passwords differ");
  }
  return first;
}

}  // namespace

std::string ReadNewPassword(std::string_view user) {
  if (isatty(STDIN_FILENO)) return ReadFromTerminal(user);
  std::string line;
  if (!ReadLine(line)) throw Failure("no password on standard input");
  return line;
}

}  // namespace admin
