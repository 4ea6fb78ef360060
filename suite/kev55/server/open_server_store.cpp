#include "suite/kev55/server/server_connection.h"
#include "suite/kev55/store/password_hash.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/server/schema.h"
#include "suite/kev55/server/schema_check.h"

namespace kev55 {
namespace {

constexpr char kNoPasswordLibrary[] = "the password library cannot start";

std::string ServerPlace(const std::string& connection_string) {
  return "on the server '" + ConnectionStringShown(connection_string) + "'";
}

}  // namespace

OpenedStore SecurityStore::OpenOnServer(const std::string& connection_string) {
  const std::string place = ServerPlace(connection_string);
  if (!SodiumReady()) return RefusedStore(place, OpenFault::Failed, kNoPasswordLibrary);
  ServerReached reached = ReachServer(connection_string);
  if (!reached.handle) return RefusedStore(place, reached.fault, reached.why);
  auto connection =
      std::make_unique<ServerConnection>(std::move(reached.handle), connection_string, false);
  std::string why;
  if (const OpenFault fault = CheckServerStore(*connection, why); fault != OpenFault::None) {
    return RefusedStore(place, fault, why);
  }
  if (!connection->LearnWhetherReadOnly()) {
    return RefusedStore(place, OpenFault::Failed, connection->LastError());
  }
  return Opened(std::move(connection), place, false);
}

OpenedStore SecurityStore::CreateOnServer(const std::string& connection_string) {
  const std::string place = ServerPlace(connection_string);
  if (!SodiumReady()) return RefusedStore(place, OpenFault::Failed, kNoPasswordLibrary);
  ServerReached reached = ReachServer(connection_string);
  if (!reached.handle) return RefusedStore(place, reached.fault, reached.why);
  ServerConnection connection(std::move(reached.handle), connection_string, false);
  std::string why;
  if (CheckServerStore(connection, why) != OpenFault::Missing) {
    return RefusedStore(place, OpenFault::Failed,
                        "its schema holds tables already; a store is made only in an empty one");
  }
  const std::string script = "BEGIN;" + server_schema::CreateTablesScript() + "COMMIT;";
  if (!connection.Run(script.c_str())) {
    const std::string failure = connection.LastError();
    (void)connection.Run("ROLLBACK");
    return RefusedStore(place, OpenFault::Failed, "it cannot be made: " + failure);
  }
  return OpenOnServer(connection_string);
}

}  // namespace kev55
