#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "suite/admin/arguments.h"
#include "suite/kev55/store/security_store.h"

namespace admin {

// The account the tool runs as, in the store's Windows-1252: the effective user's name, or "uid N"
// for a user id without one.
std::string AdministratorAccount();

// The words as one line that reads them back unchanged: a word that is empty or holds a blank, a
// quote, a backslash or a control character is put in single quotes, its own single quotes written
// '\''.
std::string CommandLine(const std::vector<std::string>& words);

// How every write of the tool ends: its "admin write" entry in the trail, with the command line as
// it was given (never holding a password: the tool never takes one from its words), then the whole
// check of the store (store_access.h), which so covers the entry too, so that a damaged store shows
// at once and a sound one opens for the program without its check. `after` says what was done, at
// the start of the message of either failure.
void FinishWrite(kev55::SecurityStore& store, const StoreName& name, const Arguments& arguments,
                 std::string_view after);

}  // namespace admin
