// The stack meter itself: it must see a known use, and must not see use that is not there.
#include "platform/testing/stack_meter.h"

#include <gtest/gtest.h>

#include <future>

#include "platform/runtime/core/threads.h"
#include "platform/runtime/headless/headless_program.h"

namespace test_support {
namespace {

constexpr std::size_t kStack = 25000;
constexpr std::size_t kBuffer = 6000;
volatile char sink = 0;

[[gnu::noinline]] void TouchesABuffer() {
  // Volatile makes the compiler keep the writes, so the buffer really takes up stack.
  volatile char buffer[kBuffer];
  for (std::size_t i = 0; i < kBuffer; ++i) buffer[i] = static_cast<char>(i);
  sink = buffer[0];
}

// Runs the procedure under the meter on a thread of kStack bytes. The program's main function
// turns a non-zero thread number into exit code 0, and the figure comes back through the promise.
StackUse MeasureOnASmallThread(void (*procedure)()) {
  std::promise<StackUse> use;
  rt::HeadlessProgram program([&] {
    return rt::Start(
               "Test:Meter", [&] { use.set_value(MeasureStack(procedure)); }, kStack) != 0
               ? 0
               : 1;
  });
  EXPECT_EQ(program.Join(), 0);
  return use.get_future().get();
}

TEST(StackMeter, SeesABufferThatTheProcedureFilled) {
  const StackUse use = MeasureOnASmallThread(&TouchesABuffer);
  EXPECT_FALSE(use.reached_floor);
  EXPECT_GE(use.used_bytes, kBuffer);
  // The margin above the buffer allows for other frames: with a scale of 1, a use from 6000 to
  // 7023 bytes passes.
  EXPECT_LT(use.used_bytes, kBuffer + 1024 * kStackScale);
}

TEST(StackMeter, SeesLittleForAProcedureThatDoesNothing) {
  const StackUse use = MeasureOnASmallThread([] {});
  EXPECT_FALSE(use.reached_floor);
  EXPECT_LT(use.used_bytes, 1024u * kStackScale);
}

}  // namespace
}  // namespace test_support
