/*
 * Runs the demo script afresh before each test and compares the store it makes with the tables in
 * demo_store_contents.h. Listings come from the tool, while logins and grants are asked of the
 * store directly, through a handle that SetUp leaves open. A script that fails ends the test
 * before its body runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "suite/admin/tests/demo_store_contents.h"
#include "suite/admin/tests/tool_runner.h"
#include "suite/kev55/store/security_store.h"

namespace admin {
namespace {

using testing::kDemoAdministration;
using testing::kDemoApplication;
using testing::kDemoCompany;
using testing::kDemoProcedures;
using testing::kDemoUsers;

// Counts line ends, so a listing's header counts as one and a last line without an end would not
// count.
std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class DemoStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const testing::RunResult made = testing::RunProgram(
        "/bin/bash", {TOBRI_DEMO_STORE_SCRIPT, demo_.string(), TOBRI_ADMIN_PATH}, "",
        directory_.Path());
    ASSERT_EQ(made.exit_code, 0) << made.err;
    kev55::OpenedStore opened = kev55::SecurityStore::Open(demo_ / "security.db");
    ASSERT_TRUE(opened.Ok()) << opened.Error();
    store_ = std::move(opened).Value();
  }

  std::string List(const char* kind) {
    return testing::RunAdmin({"list", (demo_ / "security.db").string(), kind}, "",
                             directory_.Path())
        .out;
  }

  // The order is needed: demo_ is built from directory_, and store_, declared last, is destroyed
  // first, so the store is closed before its directory goes.
  testing::TempDirectory directory_;
  std::filesystem::path demo_ = directory_.Path() / "demo";
  std::unique_ptr<kev55::SecurityStore> store_;
};

TEST_F(DemoStoreTest, NamesItsStoreInTheIniFile) {
  std::ifstream ini(demo_ / "TOBRI.INI");
  // The extra parentheses around the first iterator keep this from being read as the declaration
  // of a function.
  const std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "[KEV55]\nStore=security.db\n");
}

TEST_F(DemoStoreTest, HoldsTheDemoCompanyApplicationAndUsers) {
  EXPECT_EQ(List("companies"),
            "code\tname\tnit\tpath\tlibrary-path\n01\tVestana Demo S.A.\t900123456-7\t\t\n");
  EXPECT_EQ(List("applications"), "code\tversion\nNOMINA\t1.0 Demo\n");
  EXPECT_EQ(List("rules"),
            "application\tprocedure\tflag\nNOMINA\tTobri:Frame\t1\nNOMINA\tTobri:TreeApp\t1\n");
  EXPECT_EQ(List("control-rules"),
            "application\tprocedure\tcontrol\tgroup\trestriction\tvisibility\n"
            "NOMINA\tTobri:Frame\t?PrintSetup\tINV\t1\tD\n"
            "NOMINA\tTobri:TreeApp\t?Button1\tINV\t1\tS\n"
            "NOMINA\tTobri:TreeApp\t?Button1\tUSR\t1\tD\n");
  auto& store = *store_;
  for (const auto& [user, group] : kDemoUsers) {
    // The name is passed twice because it is also the password.
    const auto login = store.VerifyLogin(user, user, kDemoCompany, group, kDemoApplication);
    ASSERT_TRUE(login) << user;
    EXPECT_EQ(login->company_name, "Vestana Demo S.A.");
    EXPECT_EQ(login->version, "1.0 Demo");
  }
  // One header line, then 17 grants for admin, 17 - 6 = 11 for clerk, who lacks the
  // administration's procedures, and 17 - 1 = 16 for guest, who lacks KEV045: 45 lines.
  EXPECT_EQ(Lines(List("grants")), 1u + 17 + 11 + 16);
}

TEST_F(DemoStoreTest, GivesEachUserTheProceduresOfTheirRole) {
  const auto& store = *store_;
  const kev55::Rights all{1, 1, 1, 1};
  // A grant with four zeros is still a grant. It differs from having none, which the EXPECT_FALSE
  // checks below look for.
  const kev55::Rights none{0, 0, 0, 0};
  for (const char* procedure : kDemoProcedures) {
    EXPECT_EQ(store.Grant("admin", kDemoApplication, procedure), all) << procedure;
    // Made a string_view so that the texts are compared and not the pointers.
    if (std::string_view(procedure) != "KEV045") {
      EXPECT_EQ(store.Grant("guest", kDemoApplication, procedure), none) << procedure;
    }
  }
  EXPECT_FALSE(store.Grant("guest", kDemoApplication, "KEV045"))
      << "only the administrator defines security";
  for (const char* procedure : kDemoAdministration) {
    EXPECT_FALSE(store.Grant("clerk", kDemoApplication, procedure)) << procedure;
  }
  EXPECT_EQ(store.Grant("clerk", kDemoApplication, "Wem:TreeAyuda"), all);
}

TEST_F(DemoStoreTest, MakingItAgainReplacesTheStore) {
  // Closes the fixture's handle, so that the script replaces a store this test no longer has open.
  store_.reset();
  const testing::RunResult again =
      testing::RunProgram("/bin/bash", {TOBRI_DEMO_STORE_SCRIPT, demo_.string(), TOBRI_ADMIN_PATH},
                          "", directory_.Path());
  ASSERT_EQ(again.exit_code, 0) << again.err;
  // The header and three users: a second run starts anew and does not add to the first store.
  EXPECT_EQ(Lines(List("users")), 4u);
  EXPECT_FALSE(std::filesystem::exists(demo_ / "security.db.new"));
}

}  // namespace
}  // namespace admin
