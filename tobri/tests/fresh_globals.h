#pragma once

namespace tobri::testing {

// Gives every login global the value it has when a process starts, so that the tests of one test
// process do not see each other's logins and flags.
void ResetLoginGlobals();

}  // namespace tobri::testing
