/*
 * Checks a store for damage first, then lists the users whose password hashes need renewing.
 */
#include "suite/admin/check_command.h"

#include <iostream>
#include <vector>

#include "suite/admin/output_line.h"
#include "suite/admin/store_access.h"

namespace admin {

void CheckStore(const Arguments& arguments) {
  const auto store = OpenStore(arguments.stores[0]);
  CheckWhole(*store, arguments.stores[0]);
  std::vector<kev55::HashFinding> findings;
  Check(store->ListHashFindings(findings));
  std::cout << "user\treason\n";
  for (const kev55::HashFinding& finding : findings) Line() << finding.user << finding.reason;
  // The list is printed before the throw, so a script gets both the users and the failing exit
  // code.
  if (!findings.empty()) {
    throw Failure(std::to_string(findings.size()) +
                  (findings.size() == 1 ? " user needs" : " users need") + " a new password hash");
  }
}

}  // namespace admin
