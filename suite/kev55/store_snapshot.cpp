#include "suite/kev55/store_snapshot.h"

#include "suite/kev55/store_lookup_steps.h"
#include "suite/kev55/store_readers.h"

namespace kev55 {

// The transaction begins deferred: the state it sees is fixed by its first lookup's read.
StoreSnapshot::StoreSnapshot(const SecurityStore& store)
    : store_(store), reader_(store.readers_ ? store.readers_->Lend() : nullptr) {
  if (reader_ != nullptr && StatementUse(reader_->begin.get()).Step() != StepResult::Done) {
    store_.readers_->TakeBack(reader_);
    reader_ = nullptr;
  }
}

StoreSnapshot::~StoreSnapshot() {
  if (reader_ == nullptr) return;
  if (StatementUse(reader_->commit.get()).Step() != StepResult::Done) {
    (void)StatementUse(reader_->rollback.get()).Step();
  }
  store_.readers_->TakeBack(reader_);
}

std::optional<Rights> StoreSnapshot::Grant(std::string_view user, std::string_view application,
                                           std::string_view procedure) const {
  if (reader_ == nullptr) return store_.Grant(user, application, procedure);
  const GrantFound found = LookUpGrant(reader_->grant.get(), user, application, procedure);
  if (found.unsound) store_.Note(kUnsoundRightsNote);
  return found.rights;
}

std::string StoreSnapshot::RulesFlag(std::string_view application,
                                     std::string_view procedure) const {
  if (reader_ == nullptr) return store_.RulesFlag(application, procedure);
  return LookUpRulesFlag(reader_->rules_flag.get(), application, procedure);
}

std::string StoreSnapshot::ControlRule(std::string_view application, std::string_view procedure,
                                       std::string_view control, std::string_view group) const {
  if (reader_ == nullptr) return store_.ControlRule(application, procedure, control, group);
  return LookUpControlRule(reader_->control_rule.get(), application, procedure, control, group);
}

}  // namespace kev55
