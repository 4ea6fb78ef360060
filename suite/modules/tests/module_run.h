#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/classlib/error_class.h"
#include "platform/runtime/core/threads.h"
#include "platform/runtime/headless/headless_program.h"
#include "platform/testing/stack_meter.h"

namespace modules::testing {

// What a module procedure's thread reports once the procedure has returned.
struct ProcedureOutcome {
  test_support::StackUse stack;
  // The thread's procedure name in the error manager afterwards: the one its starter had set, when
  // the procedure withdrew its own.
  std::string procedure_name_after;
};

// A headless program whose thread 1 opens a bare frame and starts one module procedure on a thread
// of 25000 bytes, as the menu does. The started thread names itself "Test:Starter" to `errors` (the
// error manager the libraries were given), runs the procedure through the stack probe, and reports
// the outcome.
class ModuleRun {
 public:
  static constexpr std::size_t kStack = 25000;
  static constexpr std::string_view kFrameProcedure = "Test:Frame";
  static constexpr std::string_view kStarterName = "Test:Starter";

  // Exactly one of the two procedures is given.
  ModuleRun(classlib::ErrorClass& errors, std::string_view procedure, void (*plain)(),
            void (*with_caller)(std::string_view), std::string_view caller = {});
  // Closes the frame, and with it whatever is still open, and waits for the program to end.
  ~ModuleRun();
  ModuleRun(const ModuleRun&) = delete;
  ModuleRun& operator=(const ModuleRun&) = delete;

  rt::HeadlessProgram& Program() { return *program_; }
  rt::ThreadNumber StartedThread() const { return started_thread_.load(); }
  // The outcome, once the procedure has returned; nothing when it has not within the deadline.
  std::optional<ProcedureOutcome> Outcome();

 private:
  rt::ThreadNumber Start();
  void Probe(const std::function<void()>& procedure);

  std::string procedure_;
  void (*plain_)();
  void (*with_caller_)(std::string_view);
  std::string caller_;
  classlib::ErrorClass& errors_;
  std::promise<ProcedureOutcome> outcome_promise_;
  std::future<ProcedureOutcome> outcome_ = outcome_promise_.get_future();
  std::atomic<rt::ThreadNumber> started_thread_{0};
  std::unique_ptr<rt::HeadlessProgram> program_;
};

}  // namespace modules::testing
