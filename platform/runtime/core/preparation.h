#pragma once

#include <cstddef>
#include <functional>

namespace rt {

// What only the first started thread of a process pays for, made ready ahead on a thread of its own
// while the program does its other start-up work: that thread has the stack size procedures ask for
// and touches it, so that glibc keeps the stack for the next thread of that size once it is joined;
// its heap allocations make the malloc arena, with its first pages in place, that the next new
// thread takes over; and it opens the code-page converters. `program_work`, the program's own
// first-use work, runs on it after the runtime's; it must not start threads. Only the first call of
// a process starts anything; when the thread cannot be made, nothing is prepared and every first
// use does its own work as before.
void StartPreparation(std::size_t stack_bytes, std::function<void()> program_work = {});

// Waits until the preparation has ended and joins its thread, so that what it made is free for the
// next thread; answers at once when none was started or it has been waited for. Start calls it
// before it makes a thread.
void AwaitPreparation();

}  // namespace rt
