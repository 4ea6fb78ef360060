/*
 * Runs a fixed chain of connection settings, each tried only while those before it gave SQLITE_OK,
 * so the caller gets the code of the first that failed.
 */
#include "suite/kev55/file/sqlite_hardening.h"

namespace kev55 {
namespace {

constexpr int kBusyTimeoutMs = 2000;

}  // namespace

int Harden(sqlite3* db) {
  // Comes first so that the later calls can answer with extended codes.
  int result = sqlite3_extended_result_codes(db, 1);
  if (result == SQLITE_OK) result = sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if (result == SQLITE_OK) result = sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  if (result == SQLITE_OK)
    result = sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  if (result == SQLITE_OK) result = sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  if (result == SQLITE_OK) {
    result = sqlite3_exec(db, "PRAGMA trusted_schema = OFF; PRAGMA secure_delete = ON;", nullptr,
                          nullptr, nullptr);
  }
  return result;
}

}  // namespace kev55
