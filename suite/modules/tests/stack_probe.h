#pragma once

#include <cstddef>
#include <functional>

// Measures how much of its thread's stack a procedure really uses. The part of the stack below the
// caller's frame is painted with a pattern first, the procedure runs, and afterwards, on the same
// thread, the deepest word that no longer holds the pattern marks how far down it went.

namespace stack_probe {

struct StackUse {
  // From the frame of Measure down to the deepest word written: the procedure and everything it
  // called. The runtime's own thread-entry frames above Measure are not counted.
  std::size_t used_bytes = 0;
  // The use reached the painted floor, a little above the stack's low end: the stack may have run
  // out, and used_bytes is only a lower bound.
  bool reached_floor = false;
};

// Runs `procedure` on the calling thread and measures its stack use.
StackUse Measure(const std::function<void()>& procedure);

// The most a procedure started with `stack_bytes` may use: three quarters of its stack, scaled as the
// runtime scales stacks in the sanitizer builds (the target tobri_stack_probe hands its users the
// build's TOBRI_STACK_SCALE).
constexpr std::size_t AllowedUse(std::size_t stack_bytes) {
  return stack_bytes * 3 / 4 * TOBRI_STACK_SCALE;
}

}  // namespace stack_probe
