/*
 * Checks who may run what, and which rules apply to a window's controls, against a store already
 * filled with sample data. The lookups are tried with names in other cases and paddings, the
 * writes for replacing, for batches that fail as a whole and for refusals with their exact reason.
 * The expected values lean on the sample's rows, such as admin's rights 1, 2, 3, 4 on Tobri:Frame,
 * so a change to the sample must be carried over here. Each TEST_P body runs once for every
 * parameter given by the instantiations.
 */
#include <gtest/gtest.h>

#include "platform/testing/table_rows.h"
#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

using test_support::PrintTo;

using AccessTest = testing::SampleStoreTest;

// Application and procedure match in any case and with trailing blanks, while for the user name
// only the trailing blanks are dropped. The expected rights are four different numbers, so that
// two swapped columns would show.
TEST_P(AccessTest, GrantsIgnoreCaseAndTrailingBlanksOfProcedureAndApplication) {
  const Rights expected{1, 2, 3, 4};
  EXPECT_EQ(store_->Grant("admin", "NOMINA", "Tobri:Frame"), expected);
  EXPECT_EQ(store_->Grant("admin", "nomina    ", "TOBRI:FRAME   "), expected);
  EXPECT_EQ(store_->Grant("admin   ", "Nomina", "tobri:frame"), expected);
}

TEST_P(AccessTest, ZeroRightsStillLetTheUserRun) {
  // A grant of four zeros is still a grant: the optional holds a value, and an empty one would
  // fail this comparison.
  EXPECT_EQ(store_->Grant("clerk", "NOMINA", "Tobri:TreeApp"), (Rights{0, 0, 0, 0}));
}

// Both users hold a grant, but each on the other procedure, so the first two lines show that a
// grant belongs to one user and one procedure.
TEST_P(AccessTest, WhatWasNotGrantedMayNotRun) {
  EXPECT_FALSE(store_->Grant("clerk", "NOMINA", "Tobri:Frame"));
  EXPECT_FALSE(store_->Grant("admin", "NOMINA", "Tobri:TreeApp"));
  EXPECT_FALSE(store_->Grant("admin", "CONTAB", "Tobri:Frame"));
  EXPECT_FALSE(store_->Grant("nobody", "NOMINA", "Tobri:Frame"));
  // Only trailing blanks are ignored; a leading one makes another name.
  EXPECT_FALSE(store_->Grant("admin", "NOMINA", " Tobri:Frame"));
  // User names keep their case, unlike application and procedure names.
  EXPECT_FALSE(store_->Grant("ADMIN", "NOMINA", "Tobri:Frame"));
}

TEST_P(AccessTest, GrantingAgainReplacesTheRights) {
  // The names are spelled in another case on purpose: the write must find the row that is there,
  // not add a second one beside it.
  ASSERT_TRUE(store_->SetGrant("admin", "nomina", "TOBRI:frame", {9, 8, 7, 6}).Ok());
  EXPECT_EQ(store_->Grant("admin", "NOMINA", "Tobri:Frame"), (Rights{9, 8, 7, 6}));
  std::vector<GrantEntry> grants;
  ASSERT_TRUE(store_->ListGrants(grants).Ok());
  // Two is the sample's own count, admin's grant and clerk's; a third would mean that the other
  // spelling had become a row of its own.
  EXPECT_EQ(grants.size(), 2u);
}

TEST_P(AccessTest, RulesFlagIsFoundWhateverTheCaseAndPadding) {
  EXPECT_EQ(store_->RulesFlag("NOMINA", "Tobri:TreeApp"), "1");
  EXPECT_EQ(store_->RulesFlag("nomina  ", "TOBRI:TREEAPP  "), "1");
  // No flag answers an empty string, whether the procedure or the application is the one without
  // it.
  EXPECT_EQ(store_->RulesFlag("NOMINA", "Tobri:Frame"), "");
  EXPECT_EQ(store_->RulesFlag("CONTAB", "Tobri:TreeApp"), "");
}

// The answer is two strings joined, restriction "1" and visibility "D" giving "1D", and it is
// empty when no rule matches.
TEST_P(AccessTest, ControlRuleIsRestrictionThenVisibilityForTheGroup) {
  EXPECT_EQ(store_->ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR"), "1D");
  EXPECT_EQ(store_->ControlRule("nomina", "tobri:treeapp  ", "?Boton1", "USR   "), "1D");
  EXPECT_EQ(store_->ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "ADM"), "");
  // The control's name is compared exactly: another case here, or a trailing blank on the next
  // line, finds nothing.
  EXPECT_EQ(store_->ControlRule("NOMINA", "Tobri:TreeApp", "?boton1", "USR"), "");
  EXPECT_EQ(store_->ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1 ", "USR"), "");
  EXPECT_EQ(store_->ControlRule("NOMINA", "Tobri:Frame", "?Boton1", "USR"), "");
}

TEST_P(AccessTest, SeveralControlRulesAreSavedTogetherAndReadBackAsGiven) {
  // The first rule falls on the sample's "1D" and must replace it whole, so the old "D" may not
  // survive behind the new "2"; the second is new.
  const ControlRuleEntry rules[] = {
      {"NOMINA", "Tobri:TreeApp", "?Boton1", "USR", "2", ""},
      {"NOMINA", "Tobri:TreeApp", "?Lista", "USR", "1", "S"},
  };
  ASSERT_TRUE(store_->SetControlRules(rules).Ok());
  EXPECT_EQ(store_->ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR"), "2")
      << "a rule without a visibility answers its one character";
  EXPECT_EQ(store_->ControlRule("NOMINA", "Tobri:TreeApp", "?Lista", "USR"), "1S");
}

TEST_P(AccessTest, ARefusedRuleInABatchLeavesEveryRuleAsItWas) {
  // The order matters: the first rule is valid and would turn "1D" into "2S", and only the second
  // names an unknown application. Finding "1D" afterwards proves that the first was undone with
  // it.
  const ControlRuleEntry rules[] = {
      {"NOMINA", "Tobri:TreeApp", "?Boton1", "USR", "2", "S"},
      {"CONTAB", "Tobri:TreeApp", "?Lista", "USR", "1", "S"},
  };
  const Status status = store_->SetControlRules(rules);
  EXPECT_FALSE(status.Ok());
  EXPECT_EQ(status.Error(), "no such application");
  EXPECT_EQ(store_->ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR"), "1D");
}

// One write that must be refused. The write is a plain function pointer, so a row's lambda may not
// capture anything, and the error is compared as a whole, not as a prefix.
struct RefusedWrite {
  const char* name;
  Status (*write)(SecurityStore&);
  const char* error;
};

class RefusedWriteTest : public testing::SampleStoreTableTest<RefusedWrite> {};

TEST_P(RefusedWriteTest, IsRefusedWithItsReasonAndChangesNothing) {
  // The lists are taken before and after the write and compared by length, which shows an added or
  // lost user or grant but not a changed one.
  std::vector<UserEntry> users_before;
  std::vector<GrantEntry> grants_before;
  ASSERT_TRUE(store_->ListUsers(users_before).Ok());
  ASSERT_TRUE(store_->ListGrants(grants_before).Ok());

  const Status status = Case().write(*store_);
  EXPECT_EQ(status.Error(), Case().error);

  std::vector<UserEntry> users_after;
  std::vector<GrantEntry> grants_after;
  ASSERT_TRUE(store_->ListUsers(users_after).Ok());
  ASSERT_TRUE(store_->ListGrants(grants_after).Ok());
  EXPECT_EQ(users_after.size(), users_before.size());
  EXPECT_EQ(grants_after.size(), grants_before.size());
  // The lengths would not show rights overwritten in place, so one known grant is read back as
  // well.
  EXPECT_EQ(store_->Grant("admin", "NOMINA", "Tobri:Frame"), (Rights{1, 2, 3, 4}));
}

// Combine pairs every row with every value of kEveryWay, and a test's name carries both. In each
// row one value is at fault and the others are acceptable, so that the expected reason is the one
// that applies; keep to this when adding a row, as a second fault could be reported first.
INSTANTIATE_TEST_SUITE_P(
    Engines, RefusedWriteTest,
    ::testing::Combine(
        testing::kEveryWay,
        ::testing::Values(
            RefusedWrite{"DuplicateUser",
                         [](SecurityStore& s) {
                           // The trailing blanks are dropped before the comparison, so this is the
                           // sample's admin again.
                           return s.AddUser({"admin  ", "USR"}, "x", HashCost::TestOnly);
                         },
                         "the user exists already"},
            RefusedWrite{"EmptyPassword",
                         [](SecurityStore& s) {
                           return s.AddUser({"new", "USR"}, "", HashCost::TestOnly);
                         },
                         "a password may not be empty"},
            RefusedWrite{"BlankUserName",
                         [](SecurityStore& s) {
                           // A name of blanks alone counts as empty, as do the blank procedure and
                           // the blank restriction further down.
                           return s.AddUser({"   ", "USR"}, "x", HashCost::TestOnly);
                         },
                         "a user name may not be empty"},
            RefusedWrite{"NegativeTimer",
                         [](SecurityStore& s) {
                           return s.AddUser({"new", "USR", -1}, "x", HashCost::TestOnly);
                         },
                         "the timer period may not be negative"},
            RefusedWrite{"DuplicateCompany",
                         [](SecurityStore& s) {
                           return s.AddCompany({"01", "Again", "1", "", ""});
                         },
                         "the company exists already"},
            RefusedWrite{"DuplicateApplicationInAnotherCase",
                         [](SecurityStore& s) {
                           // Differs from the sample's NOMINA in case and by a trailing blank, and
                           // must still be taken for the same application.
                           return s.AddApplication({"nomina ", ""});
                         },
                         "the application exists already"},
            RefusedWrite{"AllowUnknownCompany",
                         [](SecurityStore& s) { return s.AllowCompany("admin", "99"); },
                         "no such company"},
            RefusedWrite{"AllowUnknownUser",
                         [](SecurityStore& s) { return s.AllowCompany("nobody", "01"); },
                         "no such user"},
            RefusedWrite{"GrantToUnknownUser",
                         [](SecurityStore& s) { return s.SetGrant("nobody", "NOMINA", "X", {}); },
                         "no such user"},
            RefusedWrite{"GrantInUnknownApplication",
                         [](SecurityStore& s) { return s.SetGrant("admin", "CONTAB", "X", {}); },
                         "no such application"},
            RefusedWrite{"GrantOfBlankProcedure",
                         [](SecurityStore& s) { return s.SetGrant("admin", "NOMINA", "  ", {}); },
                         "a procedure name may not be empty"},
            RefusedWrite{"LongRulesFlag",
                         [](SecurityStore& s) { return s.SetRulesFlag("NOMINA", "X", "10"); },
                         "a rules flag is one character"},
            RefusedWrite{
                "LongRestriction",
                [](SecurityStore&
                       s) { return s.SetControlRule({"NOMINA", "X", "?B", "USR", "12", "D"}); },
                "a restriction is one character, a visibility one character or none"},
            RefusedWrite{
                "EmptyRestriction",
                [](SecurityStore&
                       s) { return s.SetControlRule({"NOMINA", "X", "?B", "USR", " ", "D"}); },
                "a restriction is one character, a visibility one character or none"},
            RefusedWrite{
                "LongVisibility",
                [](SecurityStore&
                       s) { return s.SetControlRule({"NOMINA", "X", "?B", "USR", "1", "DS"}); },
                "a restriction is one character, a visibility one character or none"})),
    testing::EngineAndRowName<RefusedWrite>);

TEST_P(AccessTest, ListsShowWhatWasWrittenWithoutHashes) {
  std::vector<UserEntry> users;
  ASSERT_TRUE(store_->ListUsers(users).Ok());
  // The lengths are asserted, not expected, because the lines below index the vectors and a short
  // list would be read past its end.
  ASSERT_EQ(users.size(), 2u);
  // The checks by index rely on the order in which the list comes back, admin before clerk.
  EXPECT_EQ(users[0].user.name, "admin");
  EXPECT_EQ(users[0].user.group, "ADM");
  EXPECT_EQ(users[0].user.timer, 500);
  EXPECT_EQ(users[0].companies, std::vector<std::string>{"01"});
  EXPECT_EQ(users[1].user.name, "clerk");

  std::vector<Company> companies;
  ASSERT_TRUE(store_->ListCompanies(companies).Ok());
  ASSERT_EQ(companies.size(), 2u);
  EXPECT_EQ(companies[0].nit, "900123456-7");

  std::vector<RulesFlagEntry> flags;
  ASSERT_TRUE(store_->ListRulesFlags(flags).Ok());
  ASSERT_EQ(flags.size(), 1u);
  EXPECT_EQ(flags[0].procedure, "Tobri:TreeApp");

  std::vector<ControlRuleEntry> rules;
  ASSERT_TRUE(store_->ListControlRules(rules).Ok());
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0].control, "?Boton1");
  EXPECT_EQ(rules[0].visibility, "D");
}

// The AccessTest bodies run only through this line, once for each value of kEveryWay; the refused
// writes have an instantiation of their own above.
INSTANTIATE_TEST_SUITE_P(Engines, AccessTest, testing::kEveryWay, testing::EngineName);

}  // namespace
}  // namespace kev55
