#pragma once

#include <string_view>

#include "platform/runtime/window/window_definition.h"

namespace classlib {
class ErrorClass;
}

namespace modules {

// What a module procedure's window says. Texts are Windows-1252 bytes.
struct ModuleWindowText {
  // The procedure's name, "Pilk:SlcEMP": the window's procedure name and the subject of its first
  // line.
  std::string_view procedure;
  // The window's caption, the procedure's subject in the suite's words.
  std::string_view caption;
  // Who started it, "Qolin:TreeApp"; empty for a procedure that takes no caller.
  std::string_view caller = {};
};

// Opens the procedure's window on the calling thread and runs it until the user closes it with its
// "&Cerrar" button (or the frame closes every window). While it runs, the error manager, when there
// is one, names the procedure. Keeps little on the stack: module procedures run on 25000-byte
// stacks.
void ShowModuleWindow(const ModuleWindowText& text, classlib::ErrorClass* errors);

// Opens a window of the suite's small kind on the calling thread and runs it until the user closes
// it with its close box or the button of field `close_button`, or the frame closes every window.
void RunClosableWindow(rt::WindowDefinition definition, std::string_view procedure,
                       int close_button, classlib::ErrorClass* errors);

}  // namespace modules
