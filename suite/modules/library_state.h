#pragma once

#include <atomic>
#include <string_view>

namespace classlib {
class ErrorClass;
class INIClass;
}  // namespace classlib

namespace modules {

// What one suite library holds between its Init and its Kill: the error manager and the INI manager
// the program gave it, which stay valid until Kill. Module procedures read them on their own
// threads, so the references are kept atomically; a Kill without an Init, or a second Kill, does
// nothing.
class LibraryState {
 public:
  // `name` is the library's name as the trace shows it, upper case.
  explicit constexpr LibraryState(std::string_view name) : name_(name) {}
  LibraryState(const LibraryState&) = delete;
  LibraryState& operator=(const LibraryState&) = delete;

  void Init(classlib::ErrorClass& errors, classlib::INIClass& ini);
  void Kill();

  // Null before Init and after Kill.
  classlib::ErrorClass* Errors() const { return errors_.load(std::memory_order_acquire); }
  classlib::INIClass* Ini() const { return ini_.load(std::memory_order_acquire); }

 private:
  std::string_view name_;
  std::atomic<classlib::ErrorClass*> errors_{nullptr};
  std::atomic<classlib::INIClass*> ini_{nullptr};
};

}  // namespace modules
