#pragma once

#include <string>
#include <utility>
#include <vector>

#include "suite/admin/tests/demo_store_contents.h"

namespace tobri::testing {

using admin::testing::kDemoApplication;
using admin::testing::kDemoCompany;

// The program's six arguments for a login to the demo's company: user, password, step flag, group,
// company and application.
inline std::vector<std::string> Login(std::string user, std::string password,
                                      std::string step = "1", std::string group = "ADM",
                                      std::string application = kDemoApplication) {
  return {std::move(user),  std::move(password), std::move(step),
          std::move(group), kDemoCompany,        std::move(application)};
}

// The demo users' logins, each with the user's name as its password.
inline const std::vector<std::string> kAdmin = Login("admin", "admin");
inline const std::vector<std::string> kClerk = Login("clerk", "clerk", "1", "USR");
inline const std::vector<std::string> kGuest = Login("guest", "guest", "1", "INV");

}  // namespace tobri::testing
