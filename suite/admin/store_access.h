#pragma once

#include <memory>
#include <string>

#include "suite/kev55/security_store.h"

namespace admin {

// The store named on the command line, opened; a refusal is a Failure with the store's reason.
std::unique_ptr<kev55::SecurityStore> OpenStore(const std::string& file);

// Ends the command with the store's reason when the write or listing was not done.
void Check(const kev55::Status& status);

}  // namespace admin
