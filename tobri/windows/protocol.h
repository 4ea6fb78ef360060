#pragma once

#include <cstddef>
#include <string_view>

#include "platform/runtime/core/threads.h"

// How the program's windows find and tell each other: the frame on the first thread, the tree
// window on one of its own, and the procedures either of them starts.
namespace tobri {

inline constexpr std::string_view kFrameProcedure = "Tobri:Frame";
inline constexpr std::string_view kTreeProcedure = "Tobri:TreeApp";

// The frame runs on the thread of the program entry, the first one.
inline constexpr rt::ThreadNumber kFrameThread = 1;

// The stack of every procedure the program starts, in bytes.
inline constexpr std::size_t kProcedureStack = 25000;

// The user event the frame posts to the tree window's thread: show yourself again.
inline constexpr int kShowTreeEvent = 99999;

// The notifications the tree window sends the frame: it is showing (parameter 0), or it has hidden
// itself (parameter: the thread of the procedure it launched, or 0).
inline constexpr int kTreeShowing = 1;
inline constexpr int kTreeHidden = 2;

// The caller's name that the help procedures are started with.
inline constexpr std::string_view kHelpCaller = "Qolin:TreeApp";

}  // namespace tobri
