#include "suite/kev55/checked_stores.h"
#include "suite/kev55/security_store.h"
#include "suite/kev55/store_stamp.h"

namespace kev55 {
namespace {

// Enough findings to show what is wrong without flooding the administrator's terminal.
constexpr char kIntegrityCheck[] = "PRAGMA integrity_check(20)";

}  // namespace

Status SecurityStore::CheckWhole(std::vector<std::string>& findings) {
  findings.clear();
  std::lock_guard lock(mutex_);
  if (sqlite3_db_readonly(db_.get(), "main") == 0) {
    // Another connection's read may keep the -wal file's changes where they are; the check reads
    // them there, and the stamp then names that file as it is.
    (void)sqlite3_exec(db_.get(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  }
  const std::optional<std::string> stamp = StampOf(file_);
  Statement check = Prepare(db_.get(), kIntegrityCheck);
  if (!check) return Fail("could not check the store");
  StatementUse use(check.get());
  int result = SQLITE_ROW;
  while ((result = use.Step()) == SQLITE_ROW) findings.push_back(use.Text(0));
  if (result != SQLITE_DONE) {
    const int code = sqlite3_extended_errcode(db_.get()) & 0xff;
    if (code != SQLITE_CORRUPT && code != SQLITE_NOTADB) {
      findings.clear();
      return Fail("could not check the store");
    }
    findings.push_back(LastError(db_.get()));
  }
  if (findings.size() == 1 && findings.front() == "ok") findings.clear();
  if (findings.empty() && stamp && StampOf(file_) == stamp) RememberChecked(file_, *stamp);
  return Status::Done();
}

}  // namespace kev55
