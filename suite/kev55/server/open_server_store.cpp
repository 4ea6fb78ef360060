#include "suite/kev55/server/schema.h"
#include "suite/kev55/server/schema_check.h"
#include "suite/kev55/server/server_connection.h"
#include "suite/kev55/server/site_format.h"
#include "suite/kev55/store/password_hash.h"
#include "suite/kev55/store/schema.h"
#include "suite/kev55/store/security_store.h"

namespace kev55 {
namespace {

constexpr char kNoPasswordLibrary[] = "the password library cannot start";

std::string ServerPlace(const std::string& connection_string) {
  return "on the server '" + ConnectionStringShown(connection_string) + "'";
}

// A store of an earlier format brought to this one in one transaction, with its tables held whole
// meanwhile, so that no workstation writes while its hashes are converted; another session that
// upgraded it first leaves nothing to do. No fault when it is done.
struct Upgraded {
  OpenFault fault = OpenFault::None;
  std::string why;
};

Upgraded Upgrade(ServerConnection& connection, std::int32_t format) {
  std::string lock = "LOCK TABLE " + std::string(server_schema::kFormatMark);
  for (std::string_view table : schema::TablesOf(schema::TablesOfFormat(format))) {
    lock += ", " + std::string(table);
  }
  lock += " IN ACCESS EXCLUSIVE MODE";
  std::string why;
  std::int32_t found = 0;
  if (!connection.Run("BEGIN") || !connection.Run(lock.c_str())) {
    why = connection.LastError();
  } else if (CheckServerStore(connection, why, &found) == OpenFault::None &&
             found != schema::kVersion) {
    why = BringToThisFormat(connection, found);
  }
  if (why.empty() && connection.Run("COMMIT")) return {};
  if (why.empty()) why = connection.LastError();
  const OpenFault fault =
      connection.LastFault() == Fault::Locked ? OpenFault::Locked : OpenFault::NotWritable;
  (void)connection.Run("ROLLBACK");
  return {fault, "it is a security store of format " + std::to_string(format) +
                     " and needs an upgrade to format " + std::to_string(schema::kVersion) +
                     ", which cannot be written: " + why};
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
  std::int32_t format = 0;
  if (const OpenFault fault = CheckServerStore(*connection, why, &format);
      fault != OpenFault::None) {
    return RefusedStore(place, fault, why);
  }
  if (format != schema::kVersion) {
    if (const Upgraded upgraded = Upgrade(*connection, format); upgraded.fault != OpenFault::None) {
      return RefusedStore(place, upgraded.fault, upgraded.why);
    }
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
  const std::string first = "BEGIN;" + server_schema::FirstFormatScript();
  std::string failure;
  if (!connection.Run(first.c_str())) {
    failure = connection.LastError();
  } else {
    failure = BringToThisFormat(connection, server_schema::kFirstFormat);
  }
  if (failure.empty() && !connection.Run("COMMIT")) failure = connection.LastError();
  if (!failure.empty()) {
    (void)connection.Run("ROLLBACK");
    return RefusedStore(place, OpenFault::Failed, "it cannot be made: " + failure);
  }
  return OpenOnServer(connection_string);
}

}  // namespace kev55
