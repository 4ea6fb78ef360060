#include "platform/testing/stack_meter.h"

#include <pthread.h>

#include <cstdint>
#include <stdexcept>

namespace test_support {
namespace {

constexpr std::uint64_t kPattern = 0x5AA5C33CA55A3CC3ULL;
constexpr std::uintptr_t kWord = sizeof(std::uint64_t);
// Kept unpainted above the stack's low end, so that painting never comes near the guard page.
constexpr std::uintptr_t kFloorMargin = 256;
// Kept unpainted below the painting function's own frame and the red zone under it.
constexpr std::uintptr_t kBelowFrame = 512;

std::uintptr_t StackLowEnd() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) {
    throw std::runtime_error("no stack bounds for this thread");
  }
  void* low = nullptr;
  std::size_t size = 0;
  const int failed = pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_destroy(&attr);
  if (failed != 0) throw std::runtime_error("no stack bounds for this thread");
  return reinterpret_cast<std::uintptr_t>(low);
}

// Both walk memory below the stack pointer that no live object owns; the sanitizers would see that
// as a fault of their own making, so these two are left uninstrumented.
[[gnu::noinline, gnu::no_sanitize("address", "thread", "undefined")]] void Paint(
    std::uintptr_t floor) {
  volatile char here = 0;
  const std::uintptr_t start =
      (reinterpret_cast<std::uintptr_t>(&here) - kBelowFrame) & ~(kWord - 1);
  for (std::uintptr_t at = start; at >= floor; at -= kWord) {
    *reinterpret_cast<volatile std::uint64_t*>(at) = kPattern;
  }
}

[[gnu::noinline, gnu::no_sanitize("address", "thread", "undefined")]] std::uintptr_t DeepestWritten(
    std::uintptr_t floor, std::uintptr_t top) {
  std::uintptr_t at = floor;
  while (at < top && *reinterpret_cast<const volatile std::uint64_t*>(at) == kPattern) at += kWord;
  return at;
}

}  // namespace

StackUse MeasureStack(const std::function<void()>& procedure) {
  const std::uintptr_t top = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  const std::uintptr_t floor = (StackLowEnd() + kFloorMargin + kWord - 1) & ~(kWord - 1);
  Paint(floor);
  procedure();
  const std::uintptr_t deepest = DeepestWritten(floor, top);
  return StackUse{top - deepest, deepest <= floor};
}

}  // namespace test_support
