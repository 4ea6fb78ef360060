#include "suite/admin/store_access.h"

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

}  // namespace admin
