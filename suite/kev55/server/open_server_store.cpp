#include "suite/kev55/server/schema.h"
#include "suite/kev55/server/schema_check.h"
#include "suite/kev55/server/server_connection.h"
#include "suite/kev55/store/opening_refusal.h"
#include "suite/kev55/store/password_hash.h"
#include "suite/kev55/store/security_store.h"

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
  auto reached = ReachServer(connection_string);
  if (!reached.Ok()) return RefusedStore(place, reached.Outcome());
  auto connection =
      std::make_unique<ServerConnection>(std::move(reached).Value(), connection_string, false);
  if (const OpenStatus checked = CheckServerStore(*connection); !checked.Ok()) {
    return RefusedStore(place, checked);
  }
  if (const EngineStatus learnt = connection->LearnWhetherReadOnly(); !learnt.Ok()) {
    return RefusedStore(place, OpeningRefusal(learnt));
  }
  return Opened(std::move(connection), place, false);
}

OpenedStore SecurityStore::CreateOnServer(const std::string& connection_string) {
  const std::string place = ServerPlace(connection_string);
  if (!SodiumReady()) return RefusedStore(place, OpenFault::Failed, kNoPasswordLibrary);
  auto reached = ReachServer(connection_string);
  if (!reached.Ok()) return RefusedStore(place, reached.Outcome());
  ServerConnection connection(std::move(reached).Value(), connection_string, false);
  if (CheckServerStore(connection).GetKind() != OpenFault::Missing) {
    return RefusedStore(place, OpenFault::Failed,
                        "its schema holds tables already; a store is made only in an empty one");
  }
  const std::string script = "BEGIN;" + server_schema::CreateTablesScript() + "COMMIT;";
  if (const EngineStatus made = connection.Run(script.c_str()); !made.Ok()) {
    (void)connection.Run("ROLLBACK");
    return RefusedStore(place, OpenFault::Failed, "it cannot be made: " + made.Error());
  }
  return OpenOnServer(connection_string);
}

}  // namespace kev55
