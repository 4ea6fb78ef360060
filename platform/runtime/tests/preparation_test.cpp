// The start-up preparation is made once per process, so each case runs in a process of its own: a
// re-run of this test binary, as a death test does it, which ends with 0 when every check held.
#include "platform/runtime/core/preparation.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "platform/runtime/core/threads.h"
#include "platform/runtime/headless/headless_program.h"

namespace rt {
namespace {

// Passed both to StartPreparation and to Start, so a started thread asks for the same size as the
// stack that was prepared.
constexpr std::size_t kStack = 25000;

// The lowest address of the calling thread's stack serves as the stack's identity: two threads
// that report the same address ran on the same memory. pthread_getattr_np fills `attr` with
// resources of its own, which pthread_attr_destroy has to release.
void* StackLowEnd() {
  pthread_attr_t attr;
  pthread_getattr_np(pthread_self(), &attr);
  void* low = nullptr;
  std::size_t size = 0;
  pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_destroy(&attr);
  return low;
}

// EXPECT_EXIT looks only at the exit status here, so the reason goes to stderr, where it shows up
// in the report of a failed case. std::exit does not unwind the caller, so the locals of the case
// are not destroyed.
[[noreturn]] void EndWith(bool held, const char* what) {
  if (!held) std::fprintf(stderr, "%s\n", what);
  std::exit(held ? 0 : 1);
}

class PreparationTest : public ::testing::Test {
 protected:
  // In this style the child runs the binary from its beginning up to the EXPECT_EXIT statement. A
  // plain fork would carry over the parent's memory but none of its other threads.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The program's work must not slow the login down, so nothing waits for it until the first start.
[[noreturn]] void StartWaitsForThePreparationStillAtWork() {
  std::atomic<bool> may_finish{false};
  std::atomic<bool> finished{false};
  std::atomic<bool> procedure_saw_it_finished{false};
  // The work cannot end before `may_finish` is set, so `finished` tells whether Start held the
  // procedure back until then.
  StartPreparation(kStack, [&] {
    while (!may_finish.load()) std::this_thread::yield();
    finished.store(true);
  });
  // Lets the preparation end a little later, while thread 1 already waits in Start.
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    may_finish.store(true);
  });
  HeadlessProgram program([&] {
    // The procedure copies `finished` at the moment it runs. Reading the flag after Join would
    // prove nothing, as the work could have ended by then even if Start had not waited.
    Start(
        "Test:First", [&] { procedure_saw_it_finished.store(finished.load()); }, kStack);
    return 0;
  });
  const int code = program.Join();
  releaser.join();
  EndWith(code == 0 && procedure_saw_it_finished.load(),
          "the procedure ran before the preparation's work had ended");
}

TEST_F(PreparationTest, StartWaitsForThePreparationStillAtWork) {
  EXPECT_EXIT(StartWaitsForThePreparationStillAtWork(), ::testing::ExitedWithCode(0), "");
}

[[noreturn]] void TheFirstThreadGetsThePreparedStack() {
  std::atomic<void*> prepared_stack{nullptr};
  std::atomic<void*> first_stack{nullptr};
  StartPreparation(kStack, [&] { prepared_stack.store(StackLowEnd()); });
  // Once this returns, the work has stored its stack address, and the first start comes after it.
  AwaitPreparation();
  HeadlessProgram program([&] {
    Start(
        "Test:First", [&] { first_stack.store(StackLowEnd()); }, kStack);
    return 0;
  });
  const int code = program.Join();
  // Without the null check, two procedures that never ran would pass, as both addresses would
  // still be null and equal.
  EndWith(
      code == 0 && prepared_stack.load() != nullptr && first_stack.load() == prepared_stack.load(),
      "the first started thread did not get the prepared stack");
}

TEST_F(PreparationTest, TheFirstThreadGetsThePreparedStack) {
  EXPECT_EXIT(TheFirstThreadGetsThePreparedStack(), ::testing::ExitedWithCode(0), "");
}

[[noreturn]] void OnlyTheFirstCallPrepares() {
  std::atomic<int> runs{0};
  StartPreparation(kStack, [&] { ++runs; });
  // This call may come while the first work is still running, the one further down comes after it
  // was awaited. Had either been taken up, `runs` would end at 2 or 3.
  StartPreparation(kStack, [&] { ++runs; });
  AwaitPreparation();
  AwaitPreparation();
  StartPreparation(kStack, [&] { ++runs; });
  AwaitPreparation();
  EndWith(runs.load() == 1, "the program's work did not run exactly once");
}

TEST_F(PreparationTest, OnlyTheFirstCallPrepares) {
  EXPECT_EXIT(OnlyTheFirstCallPrepares(), ::testing::ExitedWithCode(0), "");
}

[[noreturn]] void WorkThatThrowsLeavesStartsWorking() {
  std::atomic<bool> ran{false};
  // An exception that leaves a thread's function calls std::terminate, which would end the child
  // by a signal and not with 0.
  StartPreparation(kStack, [] { throw std::runtime_error("cannot prepare"); });
  HeadlessProgram program([&] {
    Start(
        "Test:First", [&] { ran.store(true); }, kStack);
    return 0;
  });
  const int code = program.Join();
  EndWith(code == 0 && ran.load(), "a start after a failed preparation did not run its procedure");
}

TEST_F(PreparationTest, WorkThatThrowsLeavesStartsWorking) {
  EXPECT_EXIT(WorkThatThrowsLeavesStartsWorking(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace rt
