#include <gtest/gtest.h>

#include "platform/testing/table_rows.h"
#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

using test_support::PrintTo;

using testing::kAdminPassword;
using testing::kClerkPassword;

using LoginTest = testing::SampleStoreTest;

TEST_P(LoginTest, AcceptedLoginBringsTheUsersCompanyAndApplicationValues) {
  const auto values = store_->VerifyLogin("admin", kAdminPassword, "01", "ADM", "NOMINA");
  ASSERT_TRUE(values);
  EXPECT_EQ(values->company_name, "Vestana Demo S.A.");
  EXPECT_EQ(values->nit, "900123456-7");
  EXPECT_EQ(values->data_path, "/data/01");
  EXPECT_EQ(values->library_path, "/lib/01");
  EXPECT_EQ(values->timer, 500);
  EXPECT_EQ(values->title_style, "T");
  EXPECT_EQ(values->wallpaper, 0);
  EXPECT_EQ(values->hide_tree, "H");
  EXPECT_EQ(values->version, "1.0 Demo");
}

// Trailing blanks are ignored in the user, company, group and application, and "nomina" finds
// NOMINA. The password is passed without padding, because blanks count there.
TEST_P(LoginTest, PaddedFixedTextsAndTheApplicationsCaseDoNotMatter) {
  const auto values =
      store_->VerifyLogin("clerk     ", kClerkPassword, "01   ", "USR  ", "nomina   ");
  ASSERT_TRUE(values);
  EXPECT_EQ(values->version, "1.0 Demo");
  EXPECT_EQ(values->timer, 0);
  EXPECT_EQ(values->wallpaper, 1);
  EXPECT_EQ(values->title_style, "");
}

// The application does not decide whether a login is accepted: an unknown one still gives values,
// with an empty version.
TEST_P(LoginTest, AnUnknownApplicationHasNoVersionText) {
  const auto values = store_->VerifyLogin("admin", kAdminPassword, "01", "ADM", "CONTAB");
  ASSERT_TRUE(values);
  EXPECT_EQ(values->version, "");
}

struct RefusedLogin {
  const char* name;
  const char* user;
  const char* password;
  const char* company;
  const char* group;
};

class RefusedLoginTest : public testing::SampleStoreTableTest<RefusedLogin> {};

TEST_P(RefusedLoginTest, IsRefused) {
  const RefusedLogin& row = Case();
  EXPECT_FALSE(store_->VerifyLogin(row.user, row.password, row.company, row.group, "NOMINA"));
}

INSTANTIATE_TEST_SUITE_P(
    Engines, RefusedLoginTest,
    ::testing::Combine(
        testing::kEveryWay,
        ::testing::Values(
            RefusedLogin{"WrongPassword", "admin", "s3cret-adm", "01", "ADM"},
            RefusedLogin{"PasswordWithTrailingBlank", "admin", "s3cret-Adm ", "01", "ADM"},
            RefusedLogin{"EmptyPassword", "admin", "", "01", "ADM"},
            RefusedLogin{"AnotherUsersPassword", "admin", kClerkPassword, "01", "ADM"},
            RefusedLogin{"UnknownUser", "nobody", kAdminPassword, "01", "ADM"},
            RefusedLogin{"EmptyUser", "", kAdminPassword, "01", "ADM"},
            RefusedLogin{"CompanyNotAllowed", "admin", kAdminPassword, "02", "ADM"},
            RefusedLogin{"UnknownCompany", "admin", kAdminPassword, "99", "ADM"},
            RefusedLogin{"WrongGroup", "admin", kAdminPassword, "01", "USR"},
            RefusedLogin{"GroupInAnotherCase", "admin", kAdminPassword, "01", "adm"},
            RefusedLogin{"EmptyGroup", "admin", kAdminPassword, "01", ""})),
    testing::EngineAndRowName<RefusedLogin>);

INSTANTIATE_TEST_SUITE_P(Engines, LoginTest, testing::kEveryWay, testing::EngineName);

}  // namespace
}  // namespace kev55
