/*
 * Answers grant, flag and control rule lookups inside one read transaction on a borrowed reader.
 * The constructor borrows the reader and begins, the lookups run on its statements, and the
 * destructor commits and hands it back. With a reader that reads ahead, a lookup compares its
 * normalised names with the scope kept in ReadAhead, loads the whole scope when they differ, and
 * answers from the map. The lookups are const yet refill that shared state.
 */
#include "suite/kev55/store_snapshot.h"

#include <map>

#include "suite/kev55/store_lookup_steps.h"
#include "suite/kev55/store_names.h"
#include "suite/kev55/store_readers.h"
#include "suite/kev55/store_rows.h"

namespace kev55 {

// What a snapshot has read ahead, one scope of each kind: a window's opening asks for one user's
// grants in one application and one procedure's rules for one group, and another scope replaces
// the one kept. A read that fails keeps nothing, so that its lookup answers nothing granted and
// the next one reads again.
struct StoreSnapshot::ReadAhead {
  // The key strings beside each map name the scope it was read for and count only while the
  // optional holds a value. A held but empty map is an answer too: the scope has no rows, and it
  // is not read again.
  std::string grants_user;
  std::string grants_application;
  std::optional<std::map<std::string, GrantFound, std::less<>>> grants;

  std::string flags_application;
  std::optional<std::map<std::string, std::string, std::less<>>> flags;

  std::string rules_application;
  std::string rules_procedure;
  std::string rules_group;
  std::optional<std::map<std::string, std::string, std::less<>>> rules;

  void ReadGrants(Reader& reader, std::string user, std::string application) {
    // Cleared first, so that a failed read leaves no rows of the former scope behind. The keys may
    // then be stale, which does no harm because Grant tests the optional before it compares them.
    grants.reset();
    StatementUse use(reader.grants_of_user.get());
    use.Bind(user).Bind(application);
    std::map<std::string, GrantFound, std::less<>> read;
    StepResult result = StepResult::Row;
    while ((result = use.Step()) == StepResult::Row) {
      GrantFound& found = read[use.Text(0)];
      found.rights = StoredRights(use, 1);
      // A row without usable rights still gets an entry, so that Grant can tell it from a
      // procedure with no row and write its note.
      found.unsound = !found.rights;
    }
    if (result != StepResult::Done) return;
    // Nothing is kept until the last row has been read, so a read that breaks off halfway never
    // passes for a complete one. The bound strings are also moved only now, after the last step.
    grants = std::move(read);
    grants_user = std::move(user);
    grants_application = std::move(application);
  }

  void ReadFlags(Reader& reader, std::string application) {
    flags.reset();
    StatementUse use(reader.rules_flags_of_application.get());
    use.Bind(application);
    std::map<std::string, std::string, std::less<>> read;
    StepResult result = StepResult::Row;
    while ((result = use.Step()) == StepResult::Row) read[use.Text(0)] = use.Text(1);
    if (result != StepResult::Done) return;
    flags = std::move(read);
    flags_application = std::move(application);
  }

  void ReadRules(Reader& reader, std::string application, std::string procedure,
                 std::string group) {
    rules.reset();
    StatementUse use(reader.control_rules_of_group.get());
    use.Bind(application).Bind(procedure).Bind(group);
    // Maps each control to columns 1 and 2 joined, so a row with "1" and "D" is kept as "1D".
    std::map<std::string, std::string, std::less<>> read;
    StepResult result = StepResult::Row;
    while ((result = use.Step()) == StepResult::Row) read[use.Text(0)] = use.Text(1) + use.Text(2);
    if (result != StepResult::Done) return;
    rules = std::move(read);
    rules_application = std::move(application);
    rules_procedure = std::move(procedure);
    rules_group = std::move(group);
  }
};

// The transaction begins deferred: the state it sees is fixed by its first lookup's read.
StoreSnapshot::StoreSnapshot(const SecurityStore& store)
    : store_(store), reader_(store.readers_ ? store.readers_->Lend() : nullptr) {
  // When the transaction cannot begin, the reader goes back at once and the pointer is cleared, so
  // that the lookups fall back to the store and the destructor does not return the reader a second
  // time.
  if (reader_ != nullptr && StatementUse(reader_->begin.get()).Step() != StepResult::Done) {
    store_.readers_->TakeBack(reader_);
    reader_ = nullptr;
  }
  if (reader_ != nullptr && reader_->reads_ahead) ahead_ = std::make_unique<ReadAhead>();
}

StoreSnapshot::~StoreSnapshot() {
  if (reader_ == nullptr) return;
  // A commit that fails can leave the transaction open, and the rollback then ends it. This must
  // come before the reader is handed back, as SQLite refuses to begin a transaction inside
  // another.
  if (StatementUse(reader_->commit.get()).Step() != StepResult::Done) {
    (void)StatementUse(reader_->rollback.get()).Step();
  }
  store_.readers_->TakeBack(reader_);
}

std::optional<Rights> StoreSnapshot::Grant(std::string_view user, std::string_view application,
                                           std::string_view procedure) const {
  if (reader_ == nullptr) return store_.Grant(user, application, procedure);
  GrantFound found;
  if (ahead_) {
    std::string user_key = PlainName(user);
    std::string application_key = FoldedName(application);
    // Only a change of user or application causes a read; asking for ten procedures of one
    // application steps the statement through its rows once.
    if (!ahead_->grants || ahead_->grants_user != user_key ||
        ahead_->grants_application != application_key) {
      ahead_->ReadGrants(*reader_, std::move(user_key), std::move(application_key));
    }
    if (ahead_->grants) {
      // The map is keyed by the procedure as column 0 gives it, so that column must hold the
      // folded name for this search to match.
      if (const auto it = ahead_->grants->find(FoldedName(procedure));
          it != ahead_->grants->end()) {
        found = it->second;
      }
    }
  } else {
    found = LookUpGrant(reader_->grant.get(), user, application, procedure);
  }
  // Both paths meet here, so an unsound row that was read ahead is noted when its procedure is
  // asked for, not when it is loaded.
  if (found.unsound) store_.Note(kUnsoundRightsNote);
  return found.rights;
}

std::string StoreSnapshot::RulesFlag(std::string_view application,
                                     std::string_view procedure) const {
  if (reader_ == nullptr) return store_.RulesFlag(application, procedure);
  if (!ahead_) return LookUpRulesFlag(reader_->rules_flag.get(), application, procedure);
  std::string application_key = FoldedName(application);
  if (!ahead_->flags || ahead_->flags_application != application_key) {
    ahead_->ReadFlags(*reader_, std::move(application_key));
  }
  // A failed read and a procedure without a flag both answer an empty string, but after a failure
  // the next call tries the read again.
  if (!ahead_->flags) return {};
  const auto it = ahead_->flags->find(FoldedName(procedure));
  return it != ahead_->flags->end() ? it->second : std::string();
}

std::string StoreSnapshot::ControlRule(std::string_view application, std::string_view procedure,
                                       std::string_view control, std::string_view group) const {
  if (reader_ == nullptr) return store_.ControlRule(application, procedure, control, group);
  if (!ahead_) {
    return LookUpControlRule(reader_->control_rule.get(), application, procedure, control, group);
  }
  std::string application_key = FoldedName(application);
  std::string procedure_key = FoldedName(procedure);
  std::string group_key = PlainName(group);
  // The control is not part of the scope: a second control of the same procedure and group is
  // answered from the map without a read.
  if (!ahead_->rules || ahead_->rules_application != application_key ||
      ahead_->rules_procedure != procedure_key || ahead_->rules_group != group_key) {
    ahead_->ReadRules(*reader_, std::move(application_key), std::move(procedure_key),
                      std::move(group_key));
  }
  if (!ahead_->rules) return {};
  // The control is searched exactly as given, with no folding; std::less<> lets the view be
  // compared without building a string.
  const auto it = ahead_->rules->find(control);
  return it != ahead_->rules->end() ? it->second : std::string();
}

}  // namespace kev55
