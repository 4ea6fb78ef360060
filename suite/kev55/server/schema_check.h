#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "suite/kev55/server/server_connection.h"

namespace kev55 {

// Done when the connection's current schema holds a security store of this program's format
// (server/schema.h) with the program's own tables; otherwise the refusal, in words and as its kind.
// Given `upgradable`, a store of an earlier format that a server keeps (from
// server_schema::kFirstFormat on) with that format's own tables is sound too, and `upgradable`
// gets its format (this program's for a store that needs no upgrade).
OpenStatus CheckServerStore(ServerConnection& connection, std::int32_t* upgradable = nullptr);

// Done when the store's own mark, as its functions give it to a session that may read none of its
// tables (a workstation's), is this program's of this format; otherwise the refusal. The tables
// themselves are the owner's to keep: such a session cannot look at them.
OpenStatus CheckSiteMark(ServerConnection& connection);

// Reads every row of every table of the store, for an administrator's check: `findings` gets a
// table that cannot be read, with the server's reason. Failed when the check could not run.
Status ReadEveryTable(ServerConnection& connection, std::vector<std::string>& findings);

}  // namespace kev55
