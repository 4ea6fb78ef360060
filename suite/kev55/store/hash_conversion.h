#pragma once

#include <functional>
#include <string_view>

#include "suite/kev55/engine/statement.h"

namespace kev55 {

// Prepares a statement on the connection of the upgrading transaction; null when it is refused.
using PrepareStatement = std::function<Statement(std::string_view sql)>;

// The step of an upgrade to format 4 that no script can do (store/schema.h): inside the upgrading
// transaction, each users.password_hash inside the bounds (store/stored_hash.h) becomes the user's
// login_keys row (KeysOfStoredHash) and is emptied, so that no hash string is left to leave the
// store. A hash out of bounds gets no row and stays as it was, so that an administrator's check
// still says why its user cannot log in. Done, or Failed when a statement failed (the connection
// then says why); every hash read is wiped once used.
StepResult ConvertPasswordHashes(const PrepareStatement& prepare);

}  // namespace kev55
