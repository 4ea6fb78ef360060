#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tobri::testing {

// The built program run as a process of its own, in a working directory, with the test process's
// environment changed by `environment` (a value of nullopt removes the variable). Its standard
// error goes to a file beside the working directory. A program still running when this ends is
// killed.
class ChildProgram {
 public:
  using Environment = std::map<std::string, std::optional<std::string>>;

  ChildProgram(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
               const Environment& environment);
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  bool Started() const { return pid_ > 0; }
  void Signal(int signal_number) const;
  // Polls `condition` until it holds, or the program ends, or the deadline passes; whether it held.
  bool WaitUntil(const std::function<bool()>& condition,
                 std::chrono::seconds deadline = std::chrono::seconds(30));
  // The wait status once the program has ended; nullopt when it had not by the deadline.
  std::optional<int> Wait(std::chrono::seconds deadline = std::chrono::seconds(30));
  std::string StandardError() const;

 private:
  bool Ended();

  std::filesystem::path error_file_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
};

// The program's environment for the headless display.
inline const ChildProgram::Environment kHeadless = {{"TOBRI_DISPLAY", "headless"}};

// Fails the calling test unless the wait status is that of a program that exited with 0 (fatally
// when it did not end or did not exit).
void EndedWithZero(std::optional<int> status);

}  // namespace tobri::testing
