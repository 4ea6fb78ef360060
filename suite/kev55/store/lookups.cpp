/*
 * Answers the store's questions about grants and rules, either through site_ when there is one or
 * through the store's own prepared statements. Both ways run under mutex_, since the lookups share
 * one connection.
 */
#include "suite/kev55/engine/connection.h"
#include "suite/kev55/store/lookup_steps.h"
#include "suite/kev55/store/names.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/store/site_requests.h"
#include "suite/kev55/store/statements.h"

namespace kev55 {

void SecurityStore::SetNotes(StoreNotes notes) {
  notes_ = std::move(notes);
  if (!notes_) return;
  // Notes gathered before there was a receiver are handed over once, in order; without a receiver
  // they stay in the list for a later call.
  for (const std::string& note : opening_notes_) notes_(note);
  opening_notes_.clear();
}

void SecurityStore::Note(std::string_view note) const {
  if (notes_) notes_(note);
}

std::optional<Rights> SecurityStore::Grant(std::string_view user, std::string_view application,
                                           std::string_view procedure) const {
  GrantFound found;
  {
    // The lock ends with this block, so the notes receiver called below runs without it and cannot
    // hold up other lookups.
    std::lock_guard lock(mutex_);
    // The site is not given the user, so this argument matters only to the local lookup.
    found = site_ ? site_->Grant(application, procedure)
                  : LookUpGrant(statements_->grant.get(), user, application, procedure);
  }
  if (found.unsound) Note(kUnsoundRightsNote);
  return found.rights;
}

std::string SecurityStore::RulesFlag(std::string_view application,
                                     std::string_view procedure) const {
  std::lock_guard lock(mutex_);
  if (site_) return site_->RulesFlag(application, procedure);
  return LookUpRulesFlag(statements_->rules_flag.get(), application, procedure);
}

std::string SecurityStore::ControlRule(std::string_view application, std::string_view procedure,
                                       std::string_view control, std::string_view group) const {
  std::lock_guard lock(mutex_);
  // On a site the server answers for the group of the ticket's user, which the login found to be
  // the group given.
  if (site_) return site_->ControlRule(application, procedure, control);
  return LookUpControlRule(statements_->control_rule.get(), application, procedure, control, group);
}

}  // namespace kev55
