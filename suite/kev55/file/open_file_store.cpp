#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "suite/kev55/file/checked_stores.h"
#include "suite/kev55/file/schema_check.h"
#include "suite/kev55/file/sqlite_connection.h"
#include "suite/kev55/file/sqlite_hardening.h"
#include "suite/kev55/file/stamp.h"
#include "suite/kev55/store/hash_conversion.h"
#include "suite/kev55/store/opening_refusal.h"
#include "suite/kev55/store/password_hash.h"
#include "suite/kev55/store/schema.h"
#include "suite/kev55/store/security_store.h"

namespace kev55 {
namespace {

namespace fs = std::filesystem;

constexpr char kNoPasswordLibrary[] = "the password library cannot start";

OpenedStore Refused(const fs::path& file, const OpenStatus& refusal) {
  return RefusedStore(file.native(), refusal);
}

OpenedStore Refused(const fs::path& file, OpenFault fault, std::string_view why) {
  return RefusedStore(file.native(), fault, why);
}

// A store in WAL mode is read through the -wal and -shm files beside it, which SQLite makes when
// they are missing, unless the folder does not let it. It then reports a read-only folder when
// the folder's permissions refuse, and otherwise (an immutable folder) a file it cannot open.
bool WalFilesCannotBeMade(sqlite3* db, int code) {
  const bool read_only = db != nullptr && sqlite3_db_readonly(db, "main") == 1;
  return code == SQLITE_READONLY_DIRECTORY || ((code & 0xff) == SQLITE_CANTOPEN && read_only);
}

// The refusal for SQLite's code from a call on `db` that answered it just now.
OpenStatus Reason(sqlite3* db, int code) {
  if (WalFilesCannotBeMade(db, code)) {
    return OpenStatus::Failed(
        "its folder is read-only and it cannot be read without its -wal and -shm "
        "files, which are missing",
        OpenFault::NotWritable);
  }
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return OpenStatus::Failed("it is locked by another program", OpenFault::Locked);
    case SQLITE_NOTADB:
      return OpenStatus::Failed("it is not a database", OpenFault::NotAStore);
    case SQLITE_CORRUPT:
      return OpenStatus::Failed("it is damaged", OpenFault::Damaged);
    case SQLITE_CANTOPEN:
      return OpenStatus::Failed("it cannot be opened", OpenFault::Failed);
    case SQLITE_READONLY:
      return OpenStatus::Failed("it is read-only", OpenFault::NotWritable);
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return OpenStatus::Failed("access to it is denied", OpenFault::Denied);
    default:
      return OpenStatus::Failed(db != nullptr ? SqliteMessage(db) : sqlite3_errstr(code),
                                OpenFault::Failed);
  }
}

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// The first column of the statement's first row. Read on the bare handle, since the opening tells
// its refusals apart by SQLite's own codes (a file that is not a database from a damaged one), as
// the calls answer them.
OpenStatus FirstValue(sqlite3* db, std::string_view sql, std::string& value) {
  sqlite3_stmt* raw = nullptr;
  const int prepared =
      sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
  const std::unique_ptr<sqlite3_stmt, StatementFinalizer> statement(raw);
  if (prepared != SQLITE_OK) return Reason(db, prepared);
  const int stepped = sqlite3_step(raw);
  if (stepped == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    value = text != nullptr ? text : "";
    return OpenStatus::Done();
  }
  return Reason(db, stepped == SQLITE_DONE ? SQLITE_CORRUPT : stepped);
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
OpenStatus CheckWholeUnlessUnchanged(sqlite3* db, const fs::path& file, bool& checked_whole) {
  const std::optional<std::string> stamp = StampOf(file);
  checked_whole = !stamp || !CheckedAsItIs(file, *stamp);
  if (!checked_whole) return OpenStatus::Done();
  std::string value;
  if (OpenStatus read = FirstValue(db, "PRAGMA quick_check(1)", value); !read.Ok()) return read;
  if (value != "ok") {
    return OpenStatus::Failed("it is damaged (" + OneLine(value) + ")", OpenFault::Damaged);
  }
  if (stamp && StampOf(file) == stamp) RememberChecked(file, *stamp);
  return OpenStatus::Done();
}

// Brings a store of an earlier format to this one, in one transaction: all of it or nothing. It
// walks the format steps after the store's own (store/schema.h).
OpenStatus UpgradeFrom(sqlite3* db, int format) {
  const auto run = [db](const std::string& script) {
    return sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr);
  };
  int result = run("BEGIN IMMEDIATE");
  for (const schema::FormatStep& step : schema::FormatSteps()) {
    if (result != SQLITE_OK || step.format <= format) continue;
    result = run(std::string(step.tables));
    if (result == SQLITE_OK && step.converts_password_hashes &&
        !ConvertPasswordHashes([db](std::string_view sql) { return PrepareOn(db, sql); }).Ok()) {
      result = sqlite3_extended_errcode(db);
    }
  }
  if (result == SQLITE_OK) {
    result = run("PRAGMA user_version = " + std::to_string(schema::kVersion) + "; COMMIT;");
  }
  if (result == SQLITE_OK) return OpenStatus::Done();
  const OpenStatus refusal = Reason(db, result);
  if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return OpenStatus::Failed("it is a security store of format " + std::to_string(format) +
                                " and needs an upgrade to format " +
                                std::to_string(schema::kVersion) +
                                ", which cannot be written: " + refusal.Error(),
                            refusal.GetKind());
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
OpenStatus CheckAndSettle(sqlite3* db, const fs::path& file, bool& checked_whole) {
  std::string value;
  if (OpenStatus read = FirstValue(db, "PRAGMA application_id", value); !read.Ok()) return read;
  if (value != std::to_string(schema::kApplicationId)) {
    return OpenStatus::Failed("it is not a security store", OpenFault::NotAStore);
  }
  if (OpenStatus read = FirstValue(db, "PRAGMA user_version", value); !read.Ok()) return read;
  const int format = FormatOf(value);
  const bool needs_upgrade = format != schema::kVersion;
  if (format == 0) {
    return OpenStatus::Failed("it is a security store of format " + value +
                                  ", this program reads format " + std::to_string(schema::kVersion),
                              OpenFault::OtherFormat);
  }
  if (OpenStatus checked = CheckWholeUnlessUnchanged(db, file, checked_whole); !checked.Ok()) {
    return checked;
  }
  const EngineResult<bool> own_tables = HasTheProgramsTables(db, schema::TablesOfFormat(format));
  if (!own_tables.Ok()) return OpeningRefusal(own_tables.Outcome());
  if (!own_tables.Value()) {
    return OpenStatus::Failed("its tables are not those of a security store",
                              OpenFault::AlteredTables);
  }
  if (OpenStatus read = FirstValue(db, "PRAGMA journal_mode = WAL", value); !read.Ok()) {
    return read;
  }
  if (value != "wal") return OpenStatus::Failed("it cannot be put in WAL mode", OpenFault::Failed);
  if (needs_upgrade) {
    if (OpenStatus upgraded = UpgradeFrom(db, format); !upgraded.Ok()) return upgraded;
  }
  if (int result = sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
      result != SQLITE_OK) {
    return Reason(db, result);
  }
  return OpenStatus::Done();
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

OpenStatus MakeSchema(const fs::path& file) {
  sqlite3* raw = nullptr;
  const int opened =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
  Database db(raw);
  if (opened != SQLITE_OK) return Reason(raw, opened);
  if (int result = Harden(db.get()); result != SQLITE_OK) return Reason(db.get(), result);
  std::string mode;
  if (OpenStatus read = FirstValue(db.get(), "PRAGMA journal_mode = WAL", mode); !read.Ok()) {
    return read;
  }
  if (mode != "wal") return OpenStatus::Failed("it cannot be put in WAL mode", OpenFault::Failed);
  const std::string script = CreationScript();
  if (int result = sqlite3_exec(db.get(), script.c_str(), nullptr, nullptr, nullptr);
      result != SQLITE_OK) {
    return Reason(db.get(), result);
  }
  return OpenStatus::Done();
}

}  // namespace

OpenedStore SecurityStore::Open(const fs::path& file) {
  if (!SodiumReady()) return Refused(file, OpenFault::Failed, kNoPasswordLibrary);
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (!fs::exists(status)) return Refused(file, OpenFault::Missing, "no such file");
  if (!fs::is_regular_file(status)) {
    return Refused(file, OpenFault::NotAFile, "it is not a regular file");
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
  if (OpenStatus settled = CheckAndSettle(db.get(), file, checked_whole); !settled.Ok()) {
    return Refused(file, settled);
  }
  return Opened(std::make_unique<SqliteConnection>(std::move(db), file, true), file.native(),
                checked_whole);
}

OpenedStore SecurityStore::Create(const fs::path& file) {
  if (!SodiumReady()) return Refused(file, OpenFault::Failed, kNoPasswordLibrary);
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    const int cause = errno;
    const char* why = cause == EEXIST ? "it exists already" : std::strerror(cause);
    return Refused(file, OpenFault::Failed, why);
  }
  ::close(fd);
  if (OpenStatus made = MakeSchema(file); !made.Ok()) {
    RemoveStoreFiles(file);
    return Refused(file, made);
  }
  OpenedStore opened = Open(file);
  if (!opened.Ok()) RemoveStoreFiles(file);
  return opened;
}

}  // namespace kev55
