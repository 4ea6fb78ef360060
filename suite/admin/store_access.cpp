/*
 * Opens or creates the store that the command line names and turns the store's refusals into
 * Failure exceptions, which carry the reason up to the caller. Both ways in pass through Opened,
 * so each store handed out already has the administrator's account set.
 */
#include "suite/admin/store_access.h"

#include <vector>

#include "suite/admin/admin_trail.h"

namespace admin {
namespace {

// The store's own entries in the trail, such as a saved definition, name the administrator.
std::unique_ptr<kev55::SecurityStore> Opened(kev55::OpenedStore opened) {
  // Value may be taken only after this test; a refused opening has just an Error.
  if (!opened.Ok()) throw Failure(opened.Error());
  std::unique_ptr<kev55::SecurityStore> store = std::move(opened).Value();
  store->SetAccount(AdministratorAccount());
  return store;
}

}  // namespace

std::unique_ptr<kev55::SecurityStore> OpenStore(const StoreName& name) {
  // A given server wins; the file name is used only without one.
  return Opened(name.server ? kev55::SecurityStore::OpenOnServer(*name.server)
                            : kev55::SecurityStore::Open(name.file));
}

std::unique_ptr<kev55::SecurityStore> CreateNewStore(const StoreName& name) {
  return Opened(name.server ? kev55::SecurityStore::CreateOnServer(*name.server)
                            : kev55::SecurityStore::Create(name.file));
}

void Check(const kev55::Status& status) {
  if (!status.Ok()) throw Failure(status.Error());
}

void CheckWhole(kev55::SecurityStore& store, const StoreName& name, std::string_view after) {
  std::vector<std::string> findings;
  // A check that could not be carried out ends here with its own reason; findings are damage that
  // a completed check reported.
  Check(store.CheckWhole(findings));
  if (findings.empty()) return;
  std::string message = std::string(after) + "security store " + name.Shown() + " is damaged:";
  // Two findings a and b end the message as "is damaged: a; b".
  for (std::size_t i = 0; i < findings.size(); ++i) message += (i == 0 ? " " : "; ") + findings[i];
  throw Failure(message);
}

}  // namespace admin
