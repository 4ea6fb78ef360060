#include "suite/kev55/file/sqlite_connection.h"

#include "suite/kev55/file/checked_stores.h"
#include "suite/kev55/file/sqlite_hardening.h"
#include "suite/kev55/file/stamp.h"

namespace kev55 {
namespace {

// Enough findings to show what is wrong without flooding the administrator's terminal.
constexpr char kIntegrityCheck[] = "PRAGMA integrity_check(20)";

}  // namespace

SqliteConnection::SqliteConnection(Database db, std::filesystem::path file, bool keeps_check)
    : db_(std::move(db)), file_(std::move(file)), keeps_check_(keeps_check) {}

SqliteConnection::~SqliteConnection() {
  if (!saved_) return;
  db_.reset();
  if (const std::optional<std::string> stamp = StampOf(file_)) RememberChecked(file_, *stamp);
}

Prepared SqliteConnection::Prepare(std::string_view sql) { return PrepareOn(db_.get(), sql); }

bool SqliteConnection::IsReadOnly() const { return sqlite3_db_readonly(db_.get(), "main") == 1; }

long long SqliteConnection::ChangedRows() const { return sqlite3_changes64(db_.get()); }

EngineResult<std::unique_ptr<Connection>> SqliteConnection::OpenReader() const {
  sqlite3* raw = nullptr;
  const int opened =
      sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  Database db(raw);
  if (opened != SQLITE_OK) return SqliteRefusal(raw, opened);
  if (const int hardened = Harden(raw); hardened != SQLITE_OK) {
    return SqliteRefusal(raw, hardened);
  }
  return std::unique_ptr<Connection>(std::make_unique<SqliteConnection>(std::move(db), file_));
}

Status SqliteConnection::CheckWhole(std::vector<std::string>& findings) {
  findings.clear();
  if (!IsReadOnly()) {
    // Another connection's read may keep the -wal file's changes where they are; the check reads
    // them there, and the stamp then names that file as it is.
    (void)sqlite3_exec(db_.get(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  }
  const std::optional<std::string> stamp = StampOf(file_);
  const auto failed = [](const EngineStatus& why) {
    return Status::Failed("could not check the store: " + why.Error(), FaultOf(why.GetKind()));
  };
  Prepared check = Prepare(kIntegrityCheck);
  if (!check.Ok()) return failed(check.Outcome());
  StatementUse use(check.Value().get());
  StepResult result = StepResult::Row;
  while ((result = use.Step()) == StepResult::Row) findings.push_back(use.Text(0));
  if (result != StepResult::Done) {
    // A page too damaged for the check to go on is a finding of its own.
    if (use.Failure().GetKind() != EngineFault::Damaged) {
      findings.clear();
      return failed(use.Failure());
    }
    findings.push_back(use.Failure().Error());
  }
  if (findings.size() == 1 && findings.front() == "ok") findings.clear();
  if (findings.empty() && stamp && StampOf(file_) == stamp) RememberChecked(file_, *stamp);
  return Status::Done();
}

}  // namespace kev55
