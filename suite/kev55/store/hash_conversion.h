#pragma once

#include <functional>
#include <string_view>

#include "suite/kev55/engine/statement.h"

namespace kev55 {

// Prepares a statement on the connection of the upgrading transaction, or says why not.
using PrepareStatement = std::function<Prepared(std::string_view sql)>;

// The step of an upgrade to format 4 that no script can do (store/schema.h): inside the upgrading
// transaction, each users.password_hash inside the bounds (store/stored_hash.h) becomes the user's
// login_keys row (KeysOfStoredHash) and is emptied, so that no hash string is left to leave the
// store. A hash out of bounds gets no row and stays as it was, so that an administrator's check
// still says why its user cannot log in. Done, or the failure of the statement that failed; every
// hash read is wiped once used.
EngineStatus ConvertPasswordHashes(const PrepareStatement& prepare);

}  // namespace kev55
