#include "suite/admin/store_access.h"

#include <vector>

#include "suite/admin/arguments.h"

namespace admin {

std::unique_ptr<kev55::SecurityStore> OpenStore(const std::string& file) {
  kev55::OpenedStore opened = kev55::SecurityStore::Open(file);
  if (!opened.Ok()) throw Failure(opened.Error());
  return std::move(opened).Value();
}

void Check(const kev55::Status& status) {
  if (!status.Ok()) throw Failure(status.Error());
}

void CheckWhole(kev55::SecurityStore& store, const std::string& file, std::string_view after) {
  std::vector<std::string> findings;
  Check(store.CheckWhole(findings));
  if (findings.empty()) return;
  std::string message = std::string(after) + "security store " + file + " is damaged:";
  for (std::size_t i = 0; i < findings.size(); ++i) message += (i == 0 ? " " : "; ") + findings[i];
  throw Failure(message);
}

}  // namespace admin
