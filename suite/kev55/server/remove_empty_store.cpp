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
  rt::Result<ServerHandle, OpenFault> reached = ReachServer(connection_string);
  if (!reached.Ok()) return Status::Failed(reached.Error(), Fault::Failed);
  ServerConnection connection(std::move(reached).Value(), connection_string, false);
  if (const OpenStatus checked = CheckServerStore(connection); !checked.Ok()) {
    return Status::Failed(checked.Error());
  }
  std::string tables;
  for (std::string_view table : server_schema::Tables()) {
    tables += (tables.empty() ? "" : ", ") + std::string(table);
  }
  WholeStoreTransaction removing(connection, connection.BeginWrite());
  if (!removing.Began().Ok()) return Fail("could not start removing the store", removing.Began());
  if (const EngineStatus locked =
          connection.Run(("LOCK TABLE " + tables + " IN ACCESS EXCLUSIVE MODE").c_str());
      !locked.Ok()) {
    return Fail("could not lock the store's tables", locked);
  }
  if (const EngineResult<bool> found = AnyEntry(connection); !found.Ok()) {
    return Fail("could not read the store", found.Outcome());
  } else if (found.Value()) {
    return Status::Failed("the store holds entries; only an empty store is removed");
  }
  // The functions go first, since some answer the tables' row types, and the trail's trigger
  // before the function it calls.
  std::string functions;
  for (const site_functions::Function& function : site_functions::Functions()) {
    functions += (functions.empty() ? "" : ", ") + std::string(function.name) + "(" +
                 std::string(function.arguments) + ")";
  }
  EngineStatus dropped = connection.Run("DROP TRIGGER audit_kept ON audit");
  if (dropped.Ok()) dropped = connection.Run(("DROP FUNCTION " + functions).c_str());
  if (!dropped.Ok()) return Fail("could not drop the store's functions", dropped);
  if (const EngineStatus gone = connection.Run(("DROP TABLE " + tables).c_str()); !gone.Ok()) {
    return Fail("could not drop the store's tables", gone);
  }
  if (const EngineStatus saved = removing.Save(); !saved.Ok()) {
    return Fail("could not save the removal", saved);
  }
  return Status::Done();
}

}  // namespace kev55
