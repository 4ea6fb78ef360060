#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace classlib {

// The procedure names of one thread, innermost last. Procedures announce themselves on entry and
// withdraw on exit, so the names nest; the depth is capped so that a procedure that never withdraws
// (it loops, or ends by a path that skips the call) cannot make the stack grow without end: past
// the cap the outermost name is forgotten, and the names that matter for a message, the innermost
// ones, stay right.
class ErrorStatusClass {
 public:
  static constexpr std::size_t kMaxDepth = 32;

  // The calling thread's own object: made on the thread's first use, destroyed when the thread
  // ends.
  static ErrorStatusClass& ForThisThread();

  void PushProcedureName(std::string_view name);
  // Back to the enclosing name; nothing happens when no name is set.
  void PopProcedureName();
  // Empty when no name is set.
  std::string_view CurrentProcedureName() const;
  std::size_t Depth() const { return names_.size(); }

 private:
  std::vector<std::string> names_;
};

}  // namespace classlib
