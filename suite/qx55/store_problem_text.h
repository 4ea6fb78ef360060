#pragma once

#include <string>

#include "suite/kev55/store_problem.h"

namespace qx55 {

// The message that a login shows when the security library has no store: a heading, then on the
// next line what is wrong, in words an administrator can act on (Windows-1252, "|" between the
// lines). It names the store's file as TOBRI.INI gives it, and never anything of the user.
std::string StoreProblemText(const kev55::StoreProblem& problem);

}  // namespace qx55
