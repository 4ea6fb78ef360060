#pragma once

#include <cstddef>
#include <functional>

// Measures how much of its thread's stack a procedure really uses. The part of the stack below the
// caller's frame is painted with a pattern first, the procedure runs, and afterwards, on the same
// thread, the deepest word that no longer holds the pattern marks how far down it went.

namespace test_support {

// The factor by which the runtime scales the stacks that procedures ask for in this build (the
// target tobri_test_support hands its users the build's TOBRI_STACK_SCALE).
inline constexpr std::size_t kStackScale = TOBRI_STACK_SCALE;

struct StackUse {
  // From the frame of MeasureStack down to the deepest word written: the procedure and everything
  // it called. The thread-entry frames above MeasureStack are not counted.
  std::size_t used_bytes = 0;
  // The use reached the painted floor, a little above the stack's low end: the stack may have run
  // out, and used_bytes is only a lower bound.
  bool reached_floor = false;
};

// Runs `procedure` on the calling thread and measures its stack use.
StackUse MeasureStack(const std::function<void()>& procedure);

// The most a procedure started with `stack_bytes` may use: three quarters of its stack, scaled as
// the runtime scales stacks in the sanitizer builds.
constexpr std::size_t AllowedStackUse(std::size_t stack_bytes) {
  return stack_bytes * 3 / 4 * kStackScale;
}

}  // namespace test_support
