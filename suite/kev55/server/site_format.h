#pragma once

#include <cstdint>
#include <string>

#include "suite/kev55/server/server_connection.h"

namespace kev55 {

// Inside a transaction the caller has begun on the connection, whose current schema holds a store
// of `format` (from server_schema::kFirstFormat on, below this program's): brings it to this
// program's format by the format steps after its own (store/schema.h), each with what only a
// server adds at that step (format 4: pgcrypto, created where it is not, the site's tables,
// functions, trigger and secret), the users' hashes converted into login keys by this program as
// it reads them, and the mark set. Then every right of PUBLIC on the store is taken away, the two
// roles that exist of tobri_menu and tobri_admin get theirs (server/site_roles.h), and when
// tobri_owner exists and the session may hand them over, the schema and every object go to it;
// otherwise they stay the session's, and a DBA runs what `tobri-admin grants` prints.
//
// Done, or why not (the transaction must then be rolled back).
EngineStatus BringToThisFormat(ServerConnection& connection, std::int32_t format);

// The names that the grants' statements need: the current schema, and the trail's sequence as
// the server names it (or as a new store would name it, when the schema holds no store). Empty
// when they cannot be read; `why` then says why.
struct SiteObjects {
  std::string store_schema;
  std::string trail_sequence;
};
SiteObjects ReadSiteObjects(ServerConnection& connection, std::string& why);

}  // namespace kev55
