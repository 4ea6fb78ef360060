/*
 * Moves users from password hashes to login keys while a store is upgraded. All three statements
 * are prepared first, so one that cannot be prepared stops the work before any row changes. The
 * hashes are then read into memory, and each one that yields keys is replaced by a key row.
 * Nothing is undone here after a failure: that is left to the transaction the caller holds.
 */
#include "suite/kev55/store/hash_conversion.h"

#include <string>
#include <utility>
#include <vector>

#include "suite/kev55/store/login_proof.h"
#include "suite/kev55/store/password_hash.h"
#include "suite/kev55/store/stored_hash.h"

namespace kev55 {
// Every row is read before the first is written, so that no read runs over rows it has changed.
EngineStatus ConvertPasswordHashes(const PrepareStatement& prepare) {
  Prepared select = prepare("SELECT name, password_hash FROM users WHERE password_hash <> ''");
  if (!select.Ok()) return select.Outcome();
  Prepared insert = prepare(
      "INSERT INTO login_keys (user_name, salt, passes, memory_kib, stored_key, server_key)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  if (!insert.Ok()) return insert.Outcome();
  Prepared empty = prepare("UPDATE users SET password_hash = '' WHERE name = ?1");
  if (!empty.Ok()) return empty.Outcome();
  std::vector<std::pair<std::string, std::string>> users;
  {
    StatementUse rows(select.Value().get());
    StepResult read = StepResult::Row;
    while ((read = rows.Step()) == StepResult::Row) users.emplace_back(rows.Text(0), rows.Text(1));
    if (read != StepResult::Done) return rows.Failure();
  }
  EngineStatus result = EngineStatus::Done();
  for (auto& [name, hash] : users) {
    // After a failure the remaining turns only wipe their hashes, and the first failure is the one
    // returned.
    if (result.Ok() && JudgeStoredHash(hash).standing != HashStanding::OutOfBounds) {
      if (std::optional<LoginKeys> keys = KeysOfStoredHash(hash)) {
        // The hash is emptied only once the key row is in, so a failed insert does not cost the
        // user both.
        StatementUse row(insert.Value().get());
        if (row.Bind(name)
                .BindBytes(keys->salt)
                .Bind(static_cast<long long>(keys->parameters.passes))
                .Bind(static_cast<long long>(keys->parameters.memory_kib))
                .BindBytes(BytesOf(keys->stored_key))
                .BindBytes(BytesOf(keys->server_key))
                .Step() != StepResult::Done) {
          result = row.Failure();
        } else if (StatementUse emptied(empty.Value().get());
                   emptied.Bind(name).Step() != StepResult::Done) {
          result = emptied.Failure();
        }
        Wipe(*keys);
      }
    }
    Wipe(hash);
  }
  return result;
}

}  // namespace kev55
