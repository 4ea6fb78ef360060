#include "suite/kev55/store/store_snapshot.h"

#include <map>
#include <vector>

#include "suite/kev55/store/lookup_steps.h"
#include "suite/kev55/store/names.h"
#include "suite/kev55/store/readers.h"

namespace kev55 {

namespace {

// The rows of one scope of lookups read ahead, by their first column: the rows of the statement for
// the values bound to it. Another scope replaces the one kept. A read that fails keeps nothing, so
// that its lookup answers nothing granted and the next one reads again.
template <typename Value>
class ReadScope {
 public:
  // The value of the key's row in the scope, read with the statement unless the scope is the one
  // kept; null when there is no such row or the read failed. `read` gives a row's value.
  template <typename Read>
  const Value* Find(PreparedStatement* statement, std::vector<std::string> scope,
                    std::string_view key, Read read) {
    if (!rows_ || bound_ != scope) {
      rows_.reset();
      StatementUse use(statement);
      for (const std::string& value : scope) use.Bind(value);
      std::map<std::string, Value, std::less<>> rows;
      StepResult result = StepResult::Row;
      while ((result = use.Step()) == StepResult::Row) rows.emplace(use.Text(0), read(use));
      if (result != StepResult::Done) return nullptr;
      rows_ = std::move(rows);
      bound_ = std::move(scope);
    }
    const auto found = rows_->find(key);
    return found != rows_->end() ? &found->second : nullptr;
  }

 private:
  std::vector<std::string> bound_;
  std::optional<std::map<std::string, Value, std::less<>>> rows_;
};

}  // namespace

// What a snapshot has read ahead: a window's opening asks for one user's grants in one application
// and one procedure's rules for one group.
struct StoreSnapshot::ReadAhead {
  ReadScope<GrantFound> grants;
  ReadScope<std::string> rules;
};

// The transaction begins deferred: the state it sees is fixed by its first lookup's read.
StoreSnapshot::StoreSnapshot(const SecurityStore& store)
    : store_(store), reader_(store.readers_ ? store.readers_->Lend() : nullptr) {
  if (reader_ != nullptr && StatementUse(reader_->begin.get()).Step() != StepResult::Done) {
    store_.readers_->TakeBack(reader_);
    reader_ = nullptr;
  }
  if (reader_ != nullptr && reader_->reads_ahead) ahead_ = std::make_unique<ReadAhead>();
}

StoreSnapshot::~StoreSnapshot() {
  if (reader_ == nullptr) return;
  if (StatementUse(reader_->commit.get()).Step() != StepResult::Done) {
    (void)StatementUse(reader_->rollback.get()).Step();
  }
  store_.readers_->TakeBack(reader_);
}

bool StoreSnapshot::LostItsServer() const {
  return reader_ != nullptr ? reader_->db->LostItsServer() : store_.LostItsServer();
}

std::optional<Rights> StoreSnapshot::Grant(std::string_view user, std::string_view application,
                                           std::string_view procedure) const {
  if (reader_ == nullptr) return store_.Grant(user, application, procedure);
  GrantFound found;
  if (ahead_) {
    const GrantFound* read = ahead_->grants.Find(
        reader_->grants_of_user.get(), {PlainName(user), FoldedName(application)},
        FoldedName(procedure), [](const StatementUse& row) { return GrantOfRow(row, 1); });
    if (read != nullptr) found = *read;
  } else {
    found = LookUpGrant(reader_->grant.get(), user, application, procedure);
  }
  if (found.unsound) store_.Note(kUnsoundRightsNote);
  return found.rights;
}

// A window's opening asks for its own procedure's flag alone, so it is read alone: an application
// may hold the flags of a great many procedures, and reading them all ahead would make every
// opening as slow as their number.
std::string StoreSnapshot::RulesFlag(std::string_view application,
                                     std::string_view procedure) const {
  if (reader_ == nullptr) return store_.RulesFlag(application, procedure);
  return LookUpRulesFlag(reader_->rules_flag.get(), application, procedure);
}

std::string StoreSnapshot::ControlRule(std::string_view application, std::string_view procedure,
                                       std::string_view control, std::string_view group) const {
  if (reader_ == nullptr) return store_.ControlRule(application, procedure, control, group);
  if (!ahead_) {
    return LookUpControlRule(reader_->control_rule.get(), application, procedure, control, group);
  }
  const std::string* rule = ahead_->rules.Find(
      reader_->control_rules_of_group.get(),
      {FoldedName(application), FoldedName(procedure), PlainName(group)}, control,
      [](const StatementUse& row) { return row.Text(1) + row.Text(2); });
  return rule != nullptr ? *rule : std::string();
}

}  // namespace kev55
