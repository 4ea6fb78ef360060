#pragma once

namespace modules {

// The fields of a module procedure's window.
enum ModuleWindowField { kProcedurePrompt = 1, kCallerPrompt = 2, kCloseButton = 3 };

}  // namespace modules
