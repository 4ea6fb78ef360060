/*
 * Answers logins and lookups of grants, rules flags and control rules from the store's prepared
 * statements. Each method prepares its keys first, then holds the store's lock while it binds,
 * steps and copies the columns out, since the statements are shared between threads. Without a row
 * the answer is empty, whether nothing matched or the step failed.
 */
#include <algorithm>

#include "suite/kev55/password_hash.h"
#include "suite/kev55/security_store.h"
#include "suite/kev55/store_names.h"
#include "suite/kev55/store_statements.h"

namespace kev55 {
namespace {

// Clamps instead of cutting off high bits: 300 becomes 255, where a bare cast would give 44, and
// -1 becomes 0.
std::uint8_t Byte(long long value) {
  return static_cast<std::uint8_t>(std::clamp<long long>(value, 0, 255));
}

// What the login query found for the user, copied out so that the password is checked after the
// store's lock is released: an Argon2id check takes long and must not hold up other threads.
struct LoginRow {
  std::string hash;
  std::string group;
  bool company_allowed = false;
  LoginValues values;
};

}  // namespace

std::optional<LoginValues> SecurityStore::VerifyLogin(std::string_view user,
                                                      std::string_view password,
                                                      std::string_view company,
                                                      std::string_view group,
                                                      std::string_view application) const {
  const std::string user_key = PlainName(user);
  const std::string company_key = PlainName(company);
  const std::string application_key = FoldedName(application);
  LoginRow row;
  bool found = false;
  bool failed = false;
  {
    std::lock_guard lock(mutex_);
    StatementUse use(statements_->login.get());
    const int result = use.Bind(user_key).Bind(company_key).Bind(application_key).Step();
    found = result == SQLITE_ROW;
    // No row with a normal end means an unknown user, who still goes through the password check
    // below; any other result is a failed query and ends the login at once.
    failed = !found && result != SQLITE_DONE;
    if (found) {
      row.hash = use.Text(0);
      row.group = use.Text(1);
      row.values.timer = static_cast<long>(use.Number(2));
      row.values.title_style = use.Text(3);
      row.values.wallpaper = Byte(use.Number(4));
      row.values.hide_tree = use.Text(5);
      // A null in column 6 means that the company is not open to this user, although the user was
      // found.
      row.company_allowed = !use.IsNull(6);
      row.values.company_name = use.Text(6);
      row.values.nit = use.Text(7);
      row.values.data_path = use.Text(8);
      row.values.library_path = use.Text(9);
      row.values.version = use.Text(10);
    }
  }
  if (failed) return std::nullopt;
  // An unknown user is checked against a decoy hash, so that the time taken does not tell whether
  // the name exists.
  const bool password_matches = PasswordMatches(found ? row.hash : DecoyHash(), password);
  Wipe(row.hash);
  // Every refusal gives the same empty answer, so the caller cannot tell which condition failed.
  // Only the group given is normalized here; the stored one is compared as it is.
  if (!found || !password_matches || !row.company_allowed || PlainName(group) != row.group) {
    return std::nullopt;
  }
  return std::move(row.values);
}

std::optional<Rights> SecurityStore::Grant(std::string_view user, std::string_view application,
                                           std::string_view procedure) const {
  const std::string user_key = PlainName(user);
  const std::string application_key = FoldedName(application);
  const std::string procedure_key = FoldedName(procedure);
  std::lock_guard lock(mutex_);
  StatementUse use(statements_->grant.get());
  if (use.Bind(user_key).Bind(application_key).Bind(procedure_key).Step() != SQLITE_ROW) {
    return std::nullopt;
  }
  // Columns 0 to 3 must follow the order of the fields in Rights. A stored grant of four zeros is
  // still returned, unlike a missing one.
  return Rights{Byte(use.Number(0)), Byte(use.Number(1)), Byte(use.Number(2)), Byte(use.Number(3))};
}

std::string SecurityStore::RulesFlag(std::string_view application,
                                     std::string_view procedure) const {
  const std::string application_key = FoldedName(application);
  const std::string procedure_key = FoldedName(procedure);
  std::lock_guard lock(mutex_);
  StatementUse use(statements_->rules_flag.get());
  if (use.Bind(application_key).Bind(procedure_key).Step() != SQLITE_ROW) return {};
  return use.Text(0);
}

std::string SecurityStore::ControlRule(std::string_view application, std::string_view procedure,
                                       std::string_view control, std::string_view group) const {
  const std::string application_key = FoldedName(application);
  const std::string procedure_key = FoldedName(procedure);
  const std::string group_key = PlainName(group);
  std::lock_guard lock(mutex_);
  StatementUse use(statements_->control_rule.get());
  if (use.Bind(application_key).Bind(procedure_key).Bind(control).Bind(group_key).Step() !=
      SQLITE_ROW) {
    return {};
  }
  return use.Text(0) + use.Text(1);
}

}  // namespace kev55
