/*
 * Publishes the program's two managers to other threads at Init and withdraws them at Kill.
 */
#include "suite/modules/library_state.h"

#include "platform/runtime/core/trace.h"

namespace modules {

void LibraryState::Init(classlib::ErrorClass& errors, classlib::INIClass& ini) {
  ini_.store(&ini, std::memory_order_release);
  // Stored last, because Kill takes a non-null errors_ as the sign of an Init.
  errors_.store(&errors, std::memory_order_release);
  rt::trace::Write("init", name_);
}

void LibraryState::Kill() {
  ini_.store(nullptr, std::memory_order_release);
  // The exchange lets only one of two Kills at once see the pointer and write the trace.
  if (errors_.exchange(nullptr, std::memory_order_acq_rel) == nullptr) return;
  rt::trace::Write("kill", name_);
}

}  // namespace modules
