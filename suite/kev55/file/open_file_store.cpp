#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "suite/kev55/file/checked_stores.h"
#include "suite/kev55/file/schema_check.h"
#include "suite/kev55/file/sqlite_connection.h"
#include "suite/kev55/file/sqlite_hardening.h"
#include "suite/kev55/file/stamp.h"
#include "suite/kev55/store/hash_conversion.h"
#include "suite/kev55/store/password_hash.h"
#include "suite/kev55/store/schema.h"
#include "suite/kev55/store/security_store.h"

namespace kev55 {
namespace {

namespace fs = std::filesystem;

constexpr char kNoPasswordLibrary[] = "the password library cannot start";

// Why the store does not open: its kind and the reason in words; no fault when it does.
struct Refusal {
  OpenFault fault = OpenFault::None;
  std::string why;

  explicit operator bool() const { return fault != OpenFault::None; }
};

OpenedStore Refused(const fs::path& file, Refusal refusal) {
  return RefusedStore(file.native(), refusal.fault, refusal.why);
}

// A store in WAL mode is read through the -wal and -shm files beside it, which SQLite makes when
// they are missing, unless the folder does not let it. It then reports a read-only folder when
// the folder's permissions refuse, and otherwise (an immutable folder) a file it cannot open.
bool WalFilesCannotBeMade(sqlite3* db, int code) {
  const bool read_only = db != nullptr && sqlite3_db_readonly(db, "main") == 1;
  return code == SQLITE_READONLY_DIRECTORY || ((code & 0xff) == SQLITE_CANTOPEN && read_only);
}

Refusal Reason(sqlite3* db, int code) {
  if (WalFilesCannotBeMade(db, code)) {
    return {OpenFault::NotWritable,
            "its folder is read-only and it cannot be read without its -wal and -shm files, which "
            "are missing"};
  }
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {OpenFault::Locked, "it is locked by another program"};
    case SQLITE_NOTADB:
      return {OpenFault::NotAStore, "it is not a database"};
    case SQLITE_CORRUPT:
      return {OpenFault::Damaged, "it is damaged"};
    case SQLITE_CANTOPEN:
      return {OpenFault::Failed, "it cannot be opened"};
    case SQLITE_READONLY:
      return {OpenFault::NotWritable, "it is read-only"};
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return {OpenFault::Denied, "access to it is denied"};
    default:
      return {OpenFault::Failed, db != nullptr ? LastError(db) : sqlite3_errstr(code)};
  }
}

// The first column of the statement's first row.
int FirstValue(sqlite3* db, std::string_view sql, std::string& value) {
  Statement statement = PrepareOn(db, sql);
  if (!statement) return sqlite3_extended_errcode(db);
  StatementUse use(statement.get());
  const StepResult result = use.Step();
  if (result == StepResult::Row) {
    value = use.Text(0);
    return SQLITE_OK;
  }
  return result == StepResult::Done ? SQLITE_CORRUPT : sqlite3_extended_errcode(db);
}

// The check's findings, on one line and without the banner that names the schema.
std::string OneLine(std::string text) {
  constexpr std::string_view kBanner = "*** in database main ***\n";
  if (text.starts_with(kBanner)) text.erase(0, kBanner.size());
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// Reads every page of the file unless the record of checked stores holds it as it is now: the
// first opening of a store, or one since any program changed it, pays for the check. The stamp is
// recorded only when the files did not change while the check read them.
Refusal CheckWholeUnlessUnchanged(sqlite3* db, const fs::path& file, bool& checked_whole) {
  const std::optional<std::string> stamp = StampOf(file);
  checked_whole = !stamp || !CheckedAsItIs(file, *stamp);
  if (!checked_whole) return {};
  std::string value;
  if (int result = FirstValue(db, "PRAGMA quick_check(1)", value); result != SQLITE_OK) {
    return Reason(db, result);
  }
  if (value != "ok") return {OpenFault::Damaged, "it is damaged (" + OneLine(value) + ")"};
  if (stamp && StampOf(file) == stamp) RememberChecked(file, *stamp);
  return {};
}

// Brings a store of an earlier format to this one, in one transaction: all of it or nothing. It
// walks the format steps after the store's own (store/schema.h).
Refusal UpgradeFrom(sqlite3* db, int format) {
  const auto run = [db](const std::string& script) {
    return sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr);
  };
  int result = run("BEGIN IMMEDIATE");
  for (const schema::FormatStep& step : schema::FormatSteps()) {
    if (result != SQLITE_OK || step.format <= format) continue;
    result = run(std::string(step.tables));
    if (result == SQLITE_OK && step.converts_password_hashes &&
        ConvertPasswordHashes([db](std::string_view sql) { return PrepareOn(db, sql); }) !=
            StepResult::Done) {
      result = sqlite3_extended_errcode(db);
    }
  }
  if (result == SQLITE_OK) {
    result = run("PRAGMA user_version = " + std::to_string(schema::kVersion) + "; COMMIT;");
  }
  if (result == SQLITE_OK) return {};
  Refusal refusal = Reason(db, result);
  if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  refusal.why = "it is a security store of format " + std::to_string(format) +
                " and needs an upgrade to format " + std::to_string(schema::kVersion) +
                ", which cannot be written: " + refusal.why;
  return refusal;
}

// The format that the file's user_version gives, from 1 to this program's; 0 for any other.
int FormatOf(const std::string& user_version) {
  for (int format = 1; format <= schema::kVersion; ++format) {
    if (user_version == std::to_string(format)) return format;
  }
  return 0;
}

// No refusal when the file is a sound store of this version, with the program's own tables, in
// WAL mode with its references enforced; `checked_whole` tells whether every page was read for it.
// A store of an earlier format is upgraded once it has shown itself sound, with the tables of its
// format, and in WAL mode, so that the upgrade never writes into a damaged or altered file and is
// journaled like every other change.
Refusal CheckAndSettle(sqlite3* db, const fs::path& file, bool& checked_whole) {
  std::string value;
  if (int result = FirstValue(db, "PRAGMA application_id", value); result != SQLITE_OK) {
    return Reason(db, result);
  }
  if (value != std::to_string(schema::kApplicationId)) {
    return {OpenFault::NotAStore, "it is not a security store"};
  }
  if (int result = FirstValue(db, "PRAGMA user_version", value); result != SQLITE_OK) {
    return Reason(db, result);
  }
  const int format = FormatOf(value);
  const bool needs_upgrade = format != schema::kVersion;
  if (format == 0) {
    return {OpenFault::OtherFormat, "it is a security store of format " + value +
                                        ", this program reads format " +
                                        std::to_string(schema::kVersion)};
  }
  if (Refusal refusal = CheckWholeUnlessUnchanged(db, file, checked_whole)) return refusal;
  bool own_tables = false;
  if (int result = HasTheProgramsTables(db, schema::TablesOfFormat(format), own_tables);
      result != SQLITE_OK) {
    return Reason(db, result);
  }
  if (!own_tables) {
    return {OpenFault::AlteredTables, "its tables are not those of a security store"};
  }
  if (int result = FirstValue(db, "PRAGMA journal_mode = WAL", value); result != SQLITE_OK) {
    return Reason(db, result);
  }
  if (value != "wal") return {OpenFault::Failed, "it cannot be put in WAL mode"};
  if (needs_upgrade) {
    if (Refusal refusal = UpgradeFrom(db, format)) return refusal;
  }
  if (int result = sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
      result != SQLITE_OK) {
    return Reason(db, result);
  }
  return {};
}

void RemoveStoreFiles(const fs::path& file) {
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    fs::remove(fs::path(file.string() + suffix), ignored);
  }
}

// The schema's own constants are the only numbers written into SQL text.
std::string CreationScript() {
  return "BEGIN IMMEDIATE;" + std::string(schema::kCreateTables) +
         "PRAGMA application_id = " + std::to_string(schema::kApplicationId) + ";" +
         "PRAGMA user_version = " + std::to_string(schema::kVersion) + ";" + "COMMIT;";
}

Refusal MakeSchema(const fs::path& file) {
  sqlite3* raw = nullptr;
  const int opened =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
  Database db(raw);
  if (opened != SQLITE_OK) return Reason(raw, opened);
  if (int result = Harden(db.get()); result != SQLITE_OK) return Reason(db.get(), result);
  std::string mode;
  if (int result = FirstValue(db.get(), "PRAGMA journal_mode = WAL", mode); result != SQLITE_OK) {
    return Reason(db.get(), result);
  }
  if (mode != "wal") return {OpenFault::Failed, "it cannot be put in WAL mode"};
  const std::string script = CreationScript();
  if (int result = sqlite3_exec(db.get(), script.c_str(), nullptr, nullptr, nullptr);
      result != SQLITE_OK) {
    return Reason(db.get(), result);
  }
  return {};
}

}  // namespace

OpenedStore SecurityStore::Open(const fs::path& file) {
  if (!SodiumReady()) return Refused(file, {OpenFault::Failed, kNoPasswordLibrary});
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (!fs::exists(status)) return Refused(file, {OpenFault::Missing, "no such file"});
  if (!fs::is_regular_file(status)) {
    return Refused(file, {OpenFault::NotAFile, "it is not a regular file"});
  }

  sqlite3* raw = nullptr;
  const int opened =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
  Database db(raw);
  if (opened != SQLITE_OK) return Refused(file, Reason(raw, opened));
  if (int result = Harden(db.get()); result != SQLITE_OK) {
    return Refused(file, Reason(db.get(), result));
  }
  bool checked_whole = false;
  if (Refusal refusal = CheckAndSettle(db.get(), file, checked_whole)) {
    return Refused(file, std::move(refusal));
  }
  return Opened(std::make_unique<SqliteConnection>(std::move(db), file, true), file.native(),
                checked_whole);
}

OpenedStore SecurityStore::Create(const fs::path& file) {
  if (!SodiumReady()) return Refused(file, {OpenFault::Failed, kNoPasswordLibrary});
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    const int cause = errno;
    const char* why = cause == EEXIST ? "it exists already" : std::strerror(cause);
    return Refused(file, {OpenFault::Failed, why});
  }
  ::close(fd);
  if (Refusal refusal = MakeSchema(file)) {
    RemoveStoreFiles(file);
    return Refused(file, std::move(refusal));
  }
  OpenedStore opened = Open(file);
  if (!opened.Ok()) RemoveStoreFiles(file);
  return opened;
}

}  // namespace kev55
