#include "suite/admin/copy_command.h"

#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "suite/admin/admin_trail.h"
#include "suite/admin/output_line.h"
#include "suite/admin/store_access.h"

namespace admin {
namespace {

// Takes away the store that the copy made and could not fill; the answer says what is left, if
// anything. The file was made by this run (a new store is never made over an existing file), and
// so were its -wal and -shm files.
std::string TakeAway(const StoreName& name) {
  if (name.server) {
    const kev55::Status removed = kev55::SecurityStore::RemoveEmptyStoreOnServer(*name.server);
    return removed.Ok() ? std::string()
                        : "; its new, empty tables are left on the server: " + removed.Error();
  }
  std::error_code error;
  for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(name.file + suffix, error);
  if (std::filesystem::remove(name.file, error) || !error) return {};
  return "; the new, empty file is left, since it cannot be removed: " + error.message();
}

}  // namespace

void CopyStore(const Arguments& arguments) {
  const StoreName& from = arguments.stores[0];
  const StoreName& to = arguments.stores[1];
  const auto source = OpenStore(from);
  std::vector<kev55::CopiedRows> copied;
  {
    auto destination = CreateNewStore(to);
    const kev55::Status status = source->CopyInto(*destination, copied);
    if (!status.Ok()) {
      destination.reset();
      throw Failure("security store " + to.Shown() + " was not made: " + status.Error() +
                    TakeAway(to));
    }
    FinishWrite(*destination, to, arguments, "the store was copied, but ");
  }
  std::cout << "table\trows\n";
  for (const kev55::CopiedRows& table : copied) {
    Line() << table.table << static_cast<long>(table.rows);
  }
}

}  // namespace admin
