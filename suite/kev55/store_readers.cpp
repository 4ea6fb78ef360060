/*
 * Opens a small pool of read connections from the store's main one, each with its statements
 * prepared in advance, and lends them out one at a time. Open fills both lists; Lend and TakeBack
 * then move bare pointers out of and into `free` under the mutex, while `all` keeps the ownership.
 */
#include "suite/kev55/store_readers.h"

#include "suite/kev55/store_lookup_steps.h"

namespace kev55 {
namespace {

// The threads that open windows at the same moment: the frame, whose opening starts the tree
// window, the tree window, and one to spare.
constexpr int kReaders = 3;

std::unique_ptr<Reader> OpenReader(const Connection& main) {
  auto reader = std::make_unique<Reader>();
  reader->db = main.OpenReader();
  if (!reader->db) return nullptr;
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
  };
  for (const auto& entry : table) {
    *entry.statement = reader->db->Prepare(entry.sql);
    if (!*entry.statement) return nullptr;
  }
  return reader;
}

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

std::unique_ptr<SecurityStore::Readers> SecurityStore::Readers::Open(const Connection& main) {
  auto readers = std::make_unique<Readers>();
  // With the room reserved here, handing a reader back does not have to allocate.
  readers->free.reserve(kReaders);
  for (int i = 0; i < kReaders; ++i) {
    // A reader that cannot be opened is skipped, so the pool may hold fewer than kReaders, even
    // none, and Lend then answers null sooner.
    if (std::unique_ptr<Reader> reader = OpenReader(main)) {
      // The bare pointer is taken first, as the move below leaves `reader` null.
      readers->free.push_back(reader.get());
      readers->all.push_back(std::move(reader));
    }
  }
  return readers;
}

}  // namespace kev55
