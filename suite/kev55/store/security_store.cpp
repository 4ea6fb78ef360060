/*
 * Makes a store out of an open connection, or words the refusal. Opened prepares the store's
 * statements first, then either the site's requests or the readers, so just one of site_ and
 * readers_ is set. A failure to prepare refuses the store; missing readers only leave a note.
 */
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/engine/connection.h"

#include <unistd.h>

#include "suite/kev55/store/login_attempts.h"
#include "suite/kev55/store/opening_refusal.h"
#include "suite/kev55/store/readers.h"
#include "suite/kev55/store/site_requests.h"
#include "suite/kev55/store/statements.h"

namespace kev55 {

OpenedStore RefusedStore(std::string_view place, OpenFault fault, std::string_view why) {
  return OpenedStore::Failing::Failed(
      "security store " + std::string(place) + ": " + std::string(why), fault);
}

OpenedStore RefusedStore(std::string_view place, const OpenStatus& refusal) {
  return RefusedStore(place, refusal.GetKind(), refusal.Error());
}

SecurityStore::SecurityStore(std::unique_ptr<Connection> db)
    : db_(std::move(db)), attempts_(std::make_unique<LoginAttempts>()) {}

// Defined here because the header only declares the types its unique_ptr members own, and an
// incomplete type cannot be deleted.
SecurityStore::~SecurityStore() = default;

bool SecurityStore::LostItsServer() const {
  std::lock_guard lock(mutex_);
  return db_->LostItsServer();
}

void SecurityStore::SetRequestTimeout(std::chrono::milliseconds timeout) {
  db_->SetRequestTimeout(timeout);
  // A store that works through its server's functions has no readers.
  if (!readers_) return;
  // Goes through `all`, not `free`, so that lent readers are reached too.
  for (const std::unique_ptr<Reader>& reader : readers_->all)
    reader->db->SetRequestTimeout(timeout);
}

OpenedStore SecurityStore::Opened(std::unique_ptr<Connection> db, std::string_view place,
                                  bool checked_whole) {
  // The constructor is private, out of make_unique's reach.
  std::unique_ptr<SecurityStore> store(new SecurityStore(std::move(db)));
  store->checked_whole_ = checked_whole;
  if (const EngineStatus prepared = store->PrepareAll(); !prepared.Ok()) {
    return RefusedStore(place, OpeningRefusal(prepared));
  }
  if (store->db_->CallsStoreFunctions()) {
    // Each of a workstation's lookups is one call of the store's functions; its openings read
    // lookup by lookup, without readers of their own.
    EngineResult<std::unique_ptr<SiteRequests>> site = SiteRequests::Prepare(*store->db_);
    if (!site.Ok()) return RefusedStore(place, OpeningRefusal(site.Outcome()));
    store->site_ = std::move(site).Value();
  } else {
    store->readers_ = Readers::Open(*store->db_);
    if (!store->readers_->missing.empty()) {
      store->opening_notes_.push_back(store->readers_->missing);
    }
  }
  // Zeroed and passed one byte short, so a name cut off by gethostname still ends in a zero. On
  // failure host_ stays empty.
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) store->host_ = host;
  return store;
}

}  // namespace kev55
