#include "suite/kev55/server/site_format.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "suite/kev55/server/schema.h"
#include "suite/kev55/server/site_functions.h"
#include "suite/kev55/server/site_roles.h"
#include "suite/kev55/server/site_tables.h"
#include "suite/kev55/store/hash_conversion.h"
#include "suite/kev55/store/schema.h"

namespace kev55 {
namespace {

// What only a store on a server gains at a format step, beside the file's tables: tables of its
// own, then the objects made over them.
struct ServerStep {
  std::int32_t format;
  std::string_view tables;
  std::string (*objects)(const site_functions::SiteNames& names);
};

std::span<const ServerStep> ServerSteps() {
  static const ServerStep steps[] = {
      {site_tables::kSinceFormat, site_tables::kCreateTables, site_functions::Script},
  };
  return steps;
}

// The first column of the statement's one row, the texts bound in order; nullopt when it could not
// be read.
std::optional<std::string> FirstText(ServerConnection& connection, std::string_view sql,
                                     std::initializer_list<std::string_view> texts = {}) {
  Prepared statement = connection.Prepare(sql);
  if (!statement.Ok()) return std::nullopt;
  StatementUse use(statement.Value().get());
  for (std::string_view text : texts) use.Bind(text);
  if (use.Step() != StepResult::Row) return std::nullopt;
  return use.Text(0);
}

// The failure, with what was being done put before its reason.
EngineStatus Doing(std::string_view doing, const EngineStatus& failure) {
  return EngineStatus::Failed(std::string(doing) + ": " + failure.Error(), failure.GetKind());
}

// pgcrypto's schema, where the extension is, or where it lands when it is made now (the first
// schema of the search path, the store's). Its notice that it exists already is not shown.
EngineResult<std::string> CryptoSchema(ServerConnection& connection) {
  if (const EngineStatus made = connection.Run(
          "SET LOCAL client_min_messages = warning; CREATE EXTENSION IF NOT EXISTS pgcrypto");
      !made.Ok()) {
    return made;
  }
  std::optional<std::string> schema =
      FirstText(connection,
                "SELECT n.nspname FROM pg_extension AS e"
                " JOIN pg_namespace AS n ON n.oid = e.extnamespace WHERE e.extname = 'pgcrypto'");
  if (!schema) return EngineStatus::Failed("pgcrypto's schema cannot be read");
  return *schema;
}

bool Exists(ServerConnection& connection, std::string_view role) {
  return FirstText(connection, "SELECT 1 FROM pg_roles WHERE rolname = ?1", {role}).has_value();
}

// The owner runs the functions, so it must reach pgcrypto's schema; a session that may not hand
// the objects over (not the schema's owner, not a member of tobri_owner) leaves them as they are.
EngineStatus HandOver(ServerConnection& connection, const site_functions::SiteNames& names) {
  if (!Exists(connection, site_roles::kOwner) ||
      FirstText(connection, "SELECT has_schema_privilege(?1, ?2, 'USAGE')",
                {site_roles::kOwner, names.crypto}) != "t") {
    return EngineStatus::Done();
  }
  constexpr std::string_view kDoing = "could not hand the store over";
  if (const EngineStatus saved = connection.Run("SAVEPOINT tobri_hand_over"); !saved.Ok()) {
    return Doing(kDoing, saved);
  }
  const bool handed = connection.Run(site_roles::Ownership(names.store).c_str()).Ok();
  const EngineStatus ended = connection.Run(handed ? "RELEASE SAVEPOINT tobri_hand_over"
                                                   : "ROLLBACK TO SAVEPOINT tobri_hand_over");
  return ended.Ok() ? ended : Doing(kDoing, ended);
}

EngineStatus GiveRights(ServerConnection& connection, const site_functions::SiteNames& names) {
  std::string why;
  const SiteObjects objects = ReadSiteObjects(connection, why);
  if (!why.empty()) return EngineStatus::Failed(why);
  if (const EngineStatus taken = connection.Run(site_roles::Revocations(names.store).c_str());
      !taken.Ok()) {
    return Doing("could not take PUBLIC's rights away", taken);
  }
  for (std::string_view role : {site_roles::kMenu, site_roles::kAdmin}) {
    if (!Exists(connection, role)) continue;
    const std::string grants =
        site_roles::Grants(role, objects.store_schema, objects.trail_sequence);
    if (const EngineStatus given = connection.Run(grants.c_str()); !given.Ok()) {
      return Doing("could not grant " + std::string(role) + " its rights", given);
    }
  }
  return HandOver(connection, names);
}

}  // namespace

SiteObjects ReadSiteObjects(ServerConnection& connection, std::string& why) {
  Prepared statement = connection.Prepare(
      "SELECT current_schema(), CASE"
      " WHEN to_regclass(format('%I.%I', current_schema(), 'audit')) IS NOT NULL"
      " THEN pg_get_serial_sequence(format('%I.%I', current_schema(), 'audit'), 'id')"
      " ELSE format('%I.%I', current_schema(), 'audit_id_seq') END");
  SiteObjects objects;
  if (!statement.Ok()) {
    why = statement.Error();
    return objects;
  }
  StatementUse use(statement.Value().get());
  if (use.Step() != StepResult::Row) {
    why = use.Failure().Error();
  } else if (use.IsNull(0)) {
    why = "the session has no current schema";
  } else {
    objects = {use.Text(0), use.Text(1)};
  }
  return objects;
}

EngineStatus BringToThisFormat(ServerConnection& connection, std::int32_t format) {
  std::string why;
  site_functions::SiteNames names{ReadSiteObjects(connection, why).store_schema, {}};
  if (!why.empty()) return EngineStatus::Failed(why);
  EngineResult<std::string> crypto = CryptoSchema(connection);
  if (!crypto.Ok()) return Doing("could not reach pgcrypto", crypto.Outcome());
  names.crypto = std::move(crypto).Value();
  // The functions' bodies are quoted with $f$, which no name inside them may hold.
  if (names.store.find("$f$") != std::string::npos ||
      names.crypto.find("$f$") != std::string::npos) {
    return EngineStatus::Failed(
        "a schema whose name holds \"$f$\" cannot hold the store's functions");
  }
  const PrepareStatement prepare = [&connection](std::string_view sql) {
    return connection.Prepare(sql);
  };
  for (const schema::FormatStep& step : schema::FormatSteps()) {
    if (step.format <= format) continue;
    if (const EngineStatus made = connection.Run(server_schema::ServerScript(step.tables).c_str());
        !made.Ok()) {
      return Doing("could not make the tables of format " + std::to_string(step.format), made);
    }
    if (step.converts_password_hashes) {
      const EngineStatus converted = ConvertPasswordHashes(prepare);
      if (!converted.Ok()) return Doing("could not convert the password hashes", converted);
    }
    for (const ServerStep& own : ServerSteps()) {
      if (own.format != step.format) continue;
      EngineStatus made = connection.Run(server_schema::ServerScript(own.tables).c_str());
      if (made.Ok()) made = connection.Run(own.objects(names).c_str());
      if (!made.Ok()) {
        return Doing("could not make the server's objects of format " + std::to_string(step.format),
                     made);
      }
    }
  }
  const std::string mark = "UPDATE " + std::string(server_schema::kFormatMark) +
                           " SET version = " + std::to_string(schema::kVersion);
  if (const EngineStatus marked = connection.Run(mark.c_str()); !marked.Ok()) {
    return Doing("could not mark the store's format", marked);
  }
  return GiveRights(connection, names);
}

}  // namespace kev55
