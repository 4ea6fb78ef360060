#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

// Logical threads: every window procedure runs on a thread of its own, numbered by the runtime.
// Thread 1 runs the program entry; each start takes the next number, never reused.

namespace rt {

using ThreadNumber = int;

// The calling thread's number; 0 on a thread the runtime did not start.
ThreadNumber ThisThread();

// Starts the procedure on a new thread whose stack holds at least stack_bytes for the procedure
// itself (what the C library keeps on the stack for thread-local storage comes on top). Returns the
// new thread's number, or 0 when no thread could be made.
ThreadNumber Start(std::string_view procedure, std::function<void()> body, std::size_t stack_bytes);
ThreadNumber Start(std::string_view procedure, std::function<void(std::string_view)> body,
                   std::size_t stack_bytes, std::string_view parameter);

// The stack that a request for stack_bytes really gets.
std::size_t StackSizeFor(std::size_t stack_bytes);

// Posts an event to the window running on the thread; never blocks. False when the thread is gone.
bool Post(int event, int field, ThreadNumber thread);

// Queues a notification record for the thread and a notify event to wake it.
bool Notify(int code, ThreadNumber thread, long parameter);
// Takes the calling thread's oldest pending notification; false when there is none.
bool Notification(int& code, ThreadNumber& thread, long& parameter);

// Puts a key into the calling thread's keyboard buffer: the next event reports it as its key code.
void PressKey(int key);

// System-level values of the runtime, read by their property numbers.
namespace system_property {
// The thread whose window has the focus; 1 when the frame itself is active.
inline constexpr int ThreadActive = 0x7C97;
}  // namespace system_property
long SystemProperty(int property);
ThreadNumber ActiveThread();

}  // namespace rt
