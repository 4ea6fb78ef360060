#pragma once

#include "suite/admin/arguments.h"

namespace admin {

// The commands that change a store. Texts arrive UTF-8 from the command line and are stored as the
// program's Windows-1252 bytes.
void CreateStore(const Arguments& arguments);
void AddCompany(const Arguments& arguments);
void AddApplication(const Arguments& arguments);
void AddUser(const Arguments& arguments);
void AllowCompany(const Arguments& arguments);
void GrantProcedure(const Arguments& arguments);
void SetRules(const Arguments& arguments);
void SetControlRule(const Arguments& arguments);

}  // namespace admin
