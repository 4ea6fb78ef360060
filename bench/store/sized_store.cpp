/*
 * Builds one complete user through SecurityStore, then multiplies its rows with a single SQL
 * script. MakeStoreOfUsers finishes with the store object before CopyUsers opens the same file
 * through plain sqlite3. Both hand failures back as text, and an empty string means success.
 */
#include "bench/store/sized_store.h"

#include <sqlite3.h>

#include "suite/kev55/store/security_store.h"

namespace bench::store {
namespace {

// Copies "u1" ... "u<others>" from the user "admin", with admin's login keys and a grant of the
// tree window each.
constexpr const char* kCopies =
    "BEGIN IMMEDIATE;"
    "WITH RECURSIVE number(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM number WHERE n < ?1)"
    " INSERT INTO users (name, password_hash, user_group) SELECT 'u' || n, '', 'USR' FROM number;"
    "INSERT INTO login_keys (user_name, salt, passes, memory_kib, stored_key, server_key)"
    " SELECT u.name, k.salt, k.passes, k.memory_kib, k.stored_key, k.server_key"
    " FROM users AS u, login_keys AS k WHERE k.user_name = 'admin' AND u.name <> 'admin';"
    "INSERT INTO user_companies (user_name, company) SELECT name, '01' FROM users"
    " WHERE name <> 'admin';"
    "INSERT INTO grants (user_name, application, procedure_key, procedure, can_add, can_change,"
    " can_delete, view_only) SELECT name, 'NOMINA', 'TOBRI:TREEAPP', 'Tobri:TreeApp', 1, 1, 1, 1"
    " FROM users WHERE name <> 'admin';"
    "COMMIT;";

std::string CopyUsers(const std::filesystem::path& file, int others) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open the store to fill it";
  }
  std::string error;
  const std::string script = std::string(kCopies);
  // sqlite3_exec binds no parameters, so the count is written over the script's one ?1: 9 others
  // gives n < 9 and the users u1 to u9.
  const std::size_t bound = script.find("?1");
  const std::string filled =
      script.substr(0, bound) + std::to_string(others) + script.substr(bound + 2);
  char* message = nullptr;
  if (sqlite3_exec(db, filled.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    error = message != nullptr ? message : "the copies failed";
  }
  sqlite3_free(message);
  // Closing also rolls back the transaction if a statement failed before COMMIT.
  sqlite3_close(db);
  return error;
}

}  // namespace

std::string MakeStoreOfUsers(const std::filesystem::path& file, int users) {
  std::filesystem::remove(file);
  kev55::OpenedStore opened = kev55::SecurityStore::Create(file);
  if (!opened.Ok()) return opened.Error();
  kev55::SecurityStore& store = *opened.Value();
  kev55::NewUser admin;
  admin.name = "admin";
  admin.group = "ADM";
  // The braces run all five calls, left to right, before the first status is looked at; the first
  // failure is the one returned.
  for (const kev55::Status& status :
       {store.AddApplication({"NOMINA", "1.0"}),
        store.AddCompany({"01", "Vestana Demo S.A.", "900123456-7", "", ""}),
        store.AddUser(admin, "admin", kev55::HashCost::TestOnly), store.AllowCompany("admin", "01"),
        store.SetGrant("admin", "NOMINA", "Tobri:TreeApp", {1, 1, 1, 1})}) {
    if (!status.Ok()) return status.Error();
  }
  // Ends the store object, and with it the reference above, before CopyUsers opens the file.
  opened.Value().reset();
  // A store of one user must skip the copying: the recursion yields its first row, u1, even for a
  // count of 0.
  return users > 1 ? CopyUsers(file, users - 1) : std::string();
}

}  // namespace bench::store
