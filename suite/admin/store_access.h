#pragma once

#include <memory>
#include <string>

#include "suite/admin/arguments.h"
#include "suite/kev55/store/security_store.h"

namespace admin {

// The store named on the command line, opened; a refusal is a Failure with the store's reason.
std::unique_ptr<kev55::SecurityStore> OpenStore(const StoreName& name);

// A new, empty store made where the command line names it, as the create command makes one: a
// new file, or the store's tables in an empty schema of the server. A refusal is a Failure.
std::unique_ptr<kev55::SecurityStore> CreateNewStore(const StoreName& name);

// Ends the command with the store's reason when the write or listing was not done.
void Check(const kev55::Status& status);

// Reads the whole store with the database's full check, and records it as checked when it is
// sound, so that the program's next opening need not read it again. Ends the command with what the
// check found when it is damaged; `after` says what was done before, for that message.
void CheckWhole(kev55::SecurityStore& store, const StoreName& name, std::string_view after = {});

}  // namespace admin
