#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

#include "platform/runtime/core/idle_tracker.h"

namespace qtdisplay {

class QtDisplay;

// Runtime thread 1 on an OS thread of its own, since Qt keeps the process's first one: it makes the
// runtime session on the Qt display, runs the program entry in it, and when the entry has returned
// and the session has closed every other thread, tells the Screen that the program has ended.
class ProgramThread {
 public:
  // `idle`, when given, counts the runtime's busy threads; it must outlive this object.
  ProgramThread(QtDisplay& display, rt::IdleTracker* idle, std::function<int()> entry);
  ~ProgramThread();
  ProgramThread(const ProgramThread&) = delete;
  ProgramThread& operator=(const ProgramThread&) = delete;

  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // Waits for the thread; gives the entry's result, or throws what the entry threw.
  int Join();

 private:
  QtDisplay& display_;
  std::atomic<bool> finished_{false};
  int code_ = 0;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace qtdisplay
