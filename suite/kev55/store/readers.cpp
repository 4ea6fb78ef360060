#include "suite/kev55/store/readers.h"
#include "suite/kev55/engine/connection.h"

#include <array>
#include <string>
#include <system_error>
#include <thread>

#include "suite/kev55/store/lookup_steps.h"

namespace kev55 {
namespace {

// The threads that open windows at the same moment: the frame, whose opening starts the tree
// window, the tree window, and one to spare.
constexpr std::size_t kReaders = 3;

EngineResult<std::unique_ptr<Reader>> OpenReader(const Connection& main) {
  auto reader = std::make_unique<Reader>();
  EngineResult<std::unique_ptr<Connection>> db = main.OpenReader();
  if (!db.Ok()) return db.Outcome();
  reader->db = std::move(db).Value();
  const struct {
    Statement* statement;
    std::string_view sql;
  } table[] = {
      {&reader->begin, reader->db->BeginRead()},
      {&reader->commit, "COMMIT"},
      {&reader->rollback, "ROLLBACK"},
      {&reader->grant, kGrantLookup},
      {&reader->rules_flag, kRulesFlagLookup},
      {&reader->control_rule, kControlRuleLookup},
      {&reader->grants_of_user,
       "SELECT procedure_key, can_add, can_change, can_delete, view_only FROM grants"
       " WHERE user_name = ?1 AND application = ?2"},
      {&reader->control_rules_of_group,
       "SELECT control, restriction, visibility FROM control_rules"
       " WHERE application = ?1 AND procedure_key = ?2 AND user_group = ?3"},
  };
  for (const auto& entry : table) {
    Prepared prepared = reader->db->Prepare(entry.sql);
    if (!prepared.Ok()) return prepared.Outcome();
    *entry.statement = std::move(prepared).Value();
  }
  reader->reads_ahead = reader->db->RoundTripsAreDear();
  return reader;
}

// One reader made, or why not.
struct Made {
  std::unique_ptr<Reader> reader;
  EngineStatus failure;

  void Take(EngineResult<std::unique_ptr<Reader>> made) {
    if (made.Ok()) {
      reader = std::move(made).Value();
    } else {
      failure = made.Outcome();
    }
  }
};

}  // namespace

Reader* SecurityStore::Readers::Lend() {
  std::lock_guard lock(mutex);
  if (free.empty()) return nullptr;
  Reader* reader = free.back();
  free.pop_back();
  return reader;
}

void SecurityStore::Readers::TakeBack(Reader* reader) {
  std::lock_guard lock(mutex);
  free.push_back(reader);
}

// The readers are made side by side: a server's connection spends most of its making waiting for
// the server (the password exchange alone takes milliseconds), and the login waits for them all.
std::unique_ptr<SecurityStore::Readers> SecurityStore::Readers::Open(const Connection& main) {
  std::array<Made, kReaders> made;
  std::vector<std::thread> makers;
  for (std::size_t i = 0; i < made.size(); ++i) {
    try {
      makers.emplace_back([&made, &main, i] { made[i].Take(OpenReader(main)); });
    } catch (const std::system_error&) {
      made[i].Take(OpenReader(main));
    }
  }
  for (std::thread& maker : makers) maker.join();
  auto readers = std::make_unique<Readers>();
  readers->free.reserve(kReaders);
  const EngineStatus* first_failure = nullptr;
  std::size_t not_made = 0;
  for (Made& one : made) {
    if (!one.reader) {
      ++not_made;
      if (first_failure == nullptr) first_failure = &one.failure;
      continue;
    }
    readers->free.push_back(one.reader.get());
    readers->all.push_back(std::move(one.reader));
  }
  if (first_failure != nullptr) {
    readers->missing = "reader connections not made (" + std::to_string(not_made) + " of " +
                       std::to_string(kReaders) + "): " + first_failure->Error();
  }
  return readers;
}

}  // namespace kev55
