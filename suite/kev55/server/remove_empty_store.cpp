#include "suite/kev55/server/schema.h"
#include "suite/kev55/server/schema_check.h"
#include "suite/kev55/server/server_connection.h"
#include "suite/kev55/server/site_functions.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/store/whole_store.h"

namespace kev55 {

// Only the program's own tables and functions are dropped, named one by one and never with
// CASCADE, and only while the tables hold nothing but the mark of their format and the store's
// secret; they are locked before they are looked at, so that no other session writes into them in
// between.
Status SecurityStore::RemoveEmptyStoreOnServer(const std::string& connection_string) {
  ServerReached reached = ReachServer(connection_string);
  if (!reached.handle) return Status::Failed(reached.why, Fault::Failed);
  ServerConnection connection(std::move(reached.handle), connection_string, false);
  const auto failed = [&connection](std::string_view doing) {
    return Status::Failed(std::string(doing) + ": " + connection.LastError(),
                          connection.LastFault());
  };
  std::string why;
  if (CheckServerStore(connection, why) != OpenFault::None) return Status::Failed(why);
  std::string tables;
  for (std::string_view table : server_schema::Tables()) {
    tables += (tables.empty() ? "" : ", ") + std::string(table);
  }
  WholeStoreTransaction removing(connection, connection.BeginWrite());
  if (!removing.Began()) return failed("could not start removing the store");
  if (!connection.Run(("LOCK TABLE " + tables + " IN ACCESS EXCLUSIVE MODE").c_str())) {
    return failed("could not lock the store's tables");
  }
  if (const StepResult found = AnyEntry(connection); found == StepResult::Row) {
    return Status::Failed("the store holds entries; only an empty store is removed");
  } else if (found != StepResult::Done) {
    return failed("could not read the store");
  }
  // The functions go first, since some answer the tables' row types, and the trail's trigger
  // before the function it calls.
  std::string functions;
  for (const site_functions::Function& function : site_functions::Functions()) {
    functions += (functions.empty() ? "" : ", ") + std::string(function.name) + "(" +
                 std::string(function.arguments) + ")";
  }
  if (!connection.Run("DROP TRIGGER audit_kept ON audit") ||
      !connection.Run(("DROP FUNCTION " + functions).c_str())) {
    return failed("could not drop the store's functions");
  }
  if (!connection.Run(("DROP TABLE " + tables).c_str())) {
    return failed("could not drop the store's tables");
  }
  if (!removing.Save()) return failed("could not save the removal");
  return Status::Done();
}
}  // namespace kev55
