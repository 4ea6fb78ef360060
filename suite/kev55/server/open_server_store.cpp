#include "suite/kev55/server/schema.h"
#include "suite/kev55/server/schema_check.h"
#include "suite/kev55/server/server_connection.h"
#include "suite/kev55/server/site_format.h"
#include "suite/kev55/store/opening_refusal.h"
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
// upgraded it first leaves nothing to do.
// The statement that locks the format's mark and every table of a store of that format.
std::string LockEveryTable(std::string_view mode, std::int32_t format = schema::kVersion) {
  std::string lock = "LOCK TABLE " + std::string(server_schema::kFormatMark);
  for (std::string_view table : schema::TablesOf(schema::TablesOfFormat(format))) {
    lock += ", " + std::string(table);
  }
  return lock + " IN " + std::string(mode) + " MODE";
}

OpenStatus Upgrade(ServerConnection& connection, std::int32_t format) {
  const std::string lock = LockEveryTable("ACCESS EXCLUSIVE", format);
  EngineStatus upgraded = connection.Run(std::string(connection.BeginWrite()).c_str());
  if (upgraded.Ok()) upgraded = connection.Run(lock.c_str());
  if (upgraded.Ok()) {
    std::int32_t found = 0;
    const OpenStatus checked = CheckServerStore(connection, &found);
    if (!checked.Ok()) {
      (void)connection.Run("ROLLBACK");
      return checked;
    }
    if (found != schema::kVersion) upgraded = BringToThisFormat(connection, found);
  }
  if (upgraded.Ok()) upgraded = connection.Run("COMMIT");
  if (upgraded.Ok()) return OpenStatus::Done();
  (void)connection.Run("ROLLBACK");
  return OpenStatus::Failed(
      "it is a security store of format " + std::to_string(format) +
          " and needs an upgrade to format " + std::to_string(schema::kVersion) +
          ", which cannot be written: " + upgraded.Error(),
      upgraded.GetKind() == EngineFault::Locked ? OpenFault::Locked : OpenFault::NotWritable);
}

// The opening's check, in a transaction that waits for a table another session holds no longer
// than a write does, so that a held store is refused as locked rather than waited for.
template <typename Check>
OpenStatus CheckedInItsOwnTransaction(ServerConnection& connection, Check check) {
  if (const EngineStatus begun = connection.Run(std::string(connection.BeginWrite()).c_str());
      !begun.Ok()) {
    return OpeningRefusal(begun);
  }
  const OpenStatus checked = check();
  (void)connection.Run("ROLLBACK");
  return checked;
}

}  // namespace

OpenedStore SecurityStore::OpenOnServer(const std::string& connection_string) {
  const std::string place = ServerPlace(connection_string);
  if (!SodiumReady()) return RefusedStore(place, OpenFault::Failed, kNoPasswordLibrary);
  auto reached = ReachServer(connection_string);
  if (!reached.Ok()) return RefusedStore(place, reached.Outcome());
  auto connection =
      std::make_unique<ServerConnection>(std::move(reached).Value(), connection_string, false);
  if (const EngineStatus learnt = connection->LearnItsTier(); !learnt.Ok()) {
    return RefusedStore(place, OpeningRefusal(learnt));
  }
  std::int32_t format = schema::kVersion;
  const OpenStatus checked = CheckedInItsOwnTransaction(*connection, [&] {
    if (connection->CallsStoreFunctions()) return CheckSiteMark(*connection);
    const OpenStatus sound = CheckServerStore(*connection, &format);
    if (!sound.Ok() || format != schema::kVersion) return sound;
    // A session that reads the tables meets a store that another session holds whole here, as
    // locked, rather than at its first lookup, which would wait for as long as it is held.
    const EngineStatus held = connection->Run(LockEveryTable("ACCESS SHARE").c_str());
    return held.Ok() ? sound : OpeningRefusal(held);
  });
  if (!checked.Ok()) return RefusedStore(place, checked);
  if (format != schema::kVersion) {
    return RefusedStore(place, OpenFault::OtherFormat,
                        "it is a security store of format " + std::to_string(format) +
                            ", which an administrator brings to format " +
                            std::to_string(schema::kVersion) + " with tobri-admin upgrade");
  }
  if (const EngineStatus learnt = connection->LearnWhetherReadOnly(); !learnt.Ok()) {
    return RefusedStore(place, OpeningRefusal(learnt));
  }
  return Opened(std::move(connection), place, false);
}

OpenStatus SecurityStore::UpgradeOnServer(const std::string& connection_string,
                                          std::int32_t& found_format) {
  const std::string place = ServerPlace(connection_string);
  const auto refused = [&place](const OpenStatus& why) {
    return OpenStatus::Failed("security store " + place + ": " + why.Error(), why.GetKind());
  };
  if (!SodiumReady()) return refused(OpenStatus::Failed(kNoPasswordLibrary));
  auto reached = ReachServer(connection_string);
  if (!reached.Ok()) return refused(reached.Outcome());
  ServerConnection connection(std::move(reached).Value(), connection_string, false);
  found_format = schema::kVersion;
  if (const OpenStatus checked = CheckServerStore(connection, &found_format); !checked.Ok()) {
    return refused(checked);
  }
  if (found_format == schema::kVersion) return OpenStatus::Done();
  if (const OpenStatus upgraded = Upgrade(connection, found_format); !upgraded.Ok()) {
    return refused(upgraded);
  }
  return OpenStatus::Done();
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
  const std::string first = "BEGIN;" + server_schema::FirstFormatScript();
  EngineStatus made = connection.Run(first.c_str());
  if (made.Ok()) made = BringToThisFormat(connection, server_schema::kFirstFormat);
  if (made.Ok()) made = connection.Run("COMMIT");
  if (!made.Ok()) {
    (void)connection.Run("ROLLBACK");
    return RefusedStore(place, OpenFault::Failed, "it cannot be made: " + made.Error());
  }
  return OpenOnServer(connection_string);
}

}  // namespace kev55
