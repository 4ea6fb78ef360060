/*
 * Checks the stack size, numbering and parameter passing of runtime threads, and what the same
 * calls give when no runtime is running.
 */
#include "platform/runtime/core/threads.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <string>

#include "platform/runtime/headless/headless_program.h"

namespace rt {
namespace {

TEST(StackSize, AddsTheLibraryShareToTheRequest) {
  const std::size_t size = StackSizeFor(25000);
  EXPECT_GE(size, 25000u);
  // 25000 is not a multiple of 4096, so the result must have been rounded to whole pages.
  EXPECT_EQ(size % 4096, 0u);
  EXPECT_GE(StackSizeFor(1), static_cast<std::size_t>(PTHREAD_STACK_MIN));
}

TEST(Start, NumbersThreadsFromTwoWithTheStackAsked) {
  std::atomic<std::size_t> stack_seen{0};
  std::atomic<int> numbers_seen{0};
  std::string parameter_seen;
  HeadlessProgram program([&] {
    const ThreadNumber first = Start(
        "Test:First",
        [&] {
          pthread_attr_t attr;
          pthread_getattr_np(pthread_self(), &attr);
          std::size_t size = 0;
          pthread_attr_getstacksize(&attr, &size);
          pthread_attr_destroy(&attr);
          stack_seen = size;
          // Each thread adds its own share: 2 from the first and 3 * 10 from the second, so 32
          // shows that both ran with the right numbers.
          numbers_seen += ThisThread();
        },
        25000);
    const ThreadNumber second = Start(
        "Test:Second",
        [&](std::string_view parameter) {
          parameter_seen = parameter;
          numbers_seen += ThisThread() * 10;
        },
        25000, "Qolin:TreeApp");
    EXPECT_EQ(ThisThread(), 1);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 3);
    return 0;
  });
  // The plain string and the other captured locals are read only after Join, when the threads have
  // finished writing them.
  EXPECT_EQ(program.Join(), 0);
  EXPECT_EQ(stack_seen.load(), StackSizeFor(25000));
  EXPECT_EQ(numbers_seen.load(), 2 + 30);
  EXPECT_EQ(parameter_seen, "Qolin:TreeApp");
}

TEST(Start, OutsideARuntimeMakesNoThread) {
  // No HeadlessProgram exists here, so 0 stands for "no thread" in both results.
  EXPECT_EQ(Start(
                "Test:Nothing", [] {}, 25000),
            0);
  EXPECT_EQ(ThisThread(), 0);
  EXPECT_FALSE(Post(99999, 0, 1));
}

}  // namespace
}  // namespace rt
