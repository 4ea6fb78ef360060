/*
 * Checks the part of the store that describes an application's procedures: their catalogue, the
 * grants and control rules on each, the flag that goes with the rules, and the save that writes
 * flag and rules as one change. The tests start from the sample store and run once for each way of
 * keeping it. What the store lists is turned into short lines of text by the Described functions,
 * so that one comparison covers fields, spelling and order. Refusals are tables of rows, and each
 * row also checks that the store was left as it was.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/table_rows.h"
#include "suite/kev55/tests/other_connection.h"
#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

using test_support::PrintTo;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> Described(const std::vector<GrantEntry>& grants) {
  std::vector<std::string> lines;
  for (const GrantEntry& g : grants) {
    // The four rights are joined without a separator, so the tests keep to one digit each: {1, 2,
    // 3, 4} reads 1234 and {0, 1, 0, 1} reads 0101.
    lines.push_back(g.user + " " + g.application + " " + g.procedure + " " +
                    std::to_string(g.rights.add) + std::to_string(g.rights.change) +
                    std::to_string(g.rights.remove) + std::to_string(g.rights.view_only));
  }
  return lines;
}

std::vector<std::string> Described(const std::vector<ControlRuleEntry>& rules) {
  std::vector<std::string> lines;
  for (const ControlRuleEntry& r : rules) {
    // Restriction and visibility stand together in the brackets: "1" and "D" give [1D], "2" and
    // none give [2]. A space left in either would show.
    lines.push_back(r.application + " " + r.procedure + " " + r.group + " " + r.control + " [" +
                    r.restriction + r.visibility + "]");
  }
  return lines;
}

std::vector<std::string> Described(const std::vector<ProcedureEntry>& procedures) {
  std::vector<std::string> lines;
  for (const ProcedureEntry& p : procedures) {
    lines.push_back(p.application + " " + p.procedure + " " + p.converted + " " + p.program);
  }
  return lines;
}

std::vector<std::string> Procedures(const SecurityStore& store) {
  std::vector<ProcedureEntry> procedures;
  EXPECT_TRUE(store.ListProcedures(procedures).Ok());
  return Described(procedures);
}

// Every control rule of the sample's Tobri:TreeApp, as ControlRulesOf reads them.
std::vector<std::string> TreeAppRules(const SecurityStore& store) {
  std::vector<ControlRuleEntry> rules;
  EXPECT_TRUE(store.ControlRulesOf("NOMINA", "Tobri:TreeApp", rules).Ok());
  return Described(rules);
}

using StoreDefinitionTest = testing::SampleStoreTest;

TEST_P(StoreDefinitionTest, AProcedureIsRegisteredOnceAsItWasFirstSeen) {
  // Trailing spaces are dropped and nomina is listed as NOMINA, while the procedure keeps the case
  // of its first registration.
  ASSERT_TRUE(
      store_->RegisterProcedure({"nomina", "Tobri:TreeApp  ", "Tobri_TreeApp ", "TOBRI "}).Ok());
  // The same names in other case and with spaces mean the same procedure, so this succeeds, but
  // its converted name and program are not taken.
  const Status again =
      store_->RegisterProcedure({"NOMINA  ", "TOBRI:TREEAPP", "Otro_Nombre", "OTRO"});
  EXPECT_TRUE(again.Ok()) << again.Error();
  EXPECT_TRUE(
      store_->RegisterProcedure({"NOMINA", "Tobri:TreeApp", "Tobri_TreeApp", "TOBRI"}).Ok());
  EXPECT_THAT(Procedures(*store_), ElementsAre("NOMINA Tobri:TreeApp Tobri_TreeApp TOBRI"));
}

TEST_P(StoreDefinitionTest, TheCatalogueIsListedByApplicationAndProcedureWhateverTheirCase) {
  ASSERT_TRUE(store_->AddApplication({"CONTAB", ""}).Ok());
  // By bytes, Tobri:TreeApp would come before tobri:frame, as T is 0x54 and t is 0x74. The
  // expected order has frame first, which shows that case does not count in the sort.
  for (const ProcedureEntry& entry : {ProcedureEntry{"NOMINA", "Tobri:TreeApp", "T_T", "TOBRI"},
                                      ProcedureEntry{"CONTAB", "Adm010", "Adm010", "ADM"},
                                      ProcedureEntry{"NOMINA", "tobri:frame", "t_f", "TOBRI"}}) {
    ASSERT_TRUE(store_->RegisterProcedure(entry).Ok()) << entry.procedure;
  }
  EXPECT_THAT(Procedures(*store_),
              ElementsAre("CONTAB Adm010 Adm010 ADM", "NOMINA tobri:frame t_f TOBRI",
                          "NOMINA Tobri:TreeApp T_T TOBRI"));
}

// One refused registration. The name becomes part of the test's name, so it may hold no spaces,
// and error is compared whole with the store's message.
struct RefusedRegistration {
  const char* name;
  ProcedureEntry entry;
  const char* error;
};

class RefusedRegistrationTest : public testing::SampleStoreTableTest<RefusedRegistration> {};

TEST_P(RefusedRegistrationTest, IsRefusedAndLeavesTheCatalogueEmpty) {
  const Status status = store_->RegisterProcedure(Case().entry);
  EXPECT_EQ(status.Error(), Case().error);
  EXPECT_EQ(status.GetKind(), Fault::Refused);
  // The sample registers no procedure, so an empty list means that nothing was written.
  EXPECT_THAT(Procedures(*store_), IsEmpty());
}

// Each row is run with every engine. One field of a row is bad and the others are good, so the
// message must come from that field; a name of nothing but spaces counts as empty.
INSTANTIATE_TEST_SUITE_P(
    Engines, RefusedRegistrationTest,
    ::testing::Combine(
        testing::kEveryWay,
        ::testing::Values(RefusedRegistration{"BlankProcedure",
                                              {"NOMINA", "   ", "T_T", "TOBRI"},
                                              "a procedure name may not be empty"},
                          RefusedRegistration{"BlankConvertedName",
                                              {"NOMINA", "Tobri:TreeApp", " ", "TOBRI"},
                                              "a converted procedure name may not be empty"},
                          RefusedRegistration{"NoProgram",
                                              {"NOMINA", "Tobri:TreeApp", "Tobri_TreeApp", ""},
                                              "a program code may not be empty"},
                          RefusedRegistration{"UnknownApplication",
                                              {"CONTAB", "Tobri:TreeApp", "Tobri_TreeApp", "TOBRI"},
                                              "no such application"})),
    testing::EngineAndRowName<RefusedRegistration>);

TEST_P(StoreDefinitionTest, GroupsAreThoseOfUsersAndOfRulesSortedOnce) {
  // INV comes from a user alone and AUD from a rule alone, while ADM and USR come from both and
  // must appear once. The spaces after INV are dropped.
  ASSERT_TRUE(store_->AddUser({"zoe", "INV  "}, "zoe", HashCost::TestOnly).Ok());
  const ControlRuleEntry rules[] = {
      {"NOMINA", "Tobri:Frame", "?Lista", "ADM", "1", ""},
      {"NOMINA", "Tobri:Frame", "?Lista", "AUD", "1", ""},
      {"NOMINA", "Tobri:TreeApp", "?Lista", "USR", "2", "S"},
  };
  ASSERT_TRUE(store_->SetControlRules(rules).Ok());
  std::vector<std::string> groups;
  ASSERT_TRUE(store_->Groups(groups).Ok());
  EXPECT_THAT(groups, ElementsAre("ADM", "AUD", "INV", "USR"));
}

TEST_P(StoreDefinitionTest, GrantsOfAProcedureAreItsOwnSortedByUser) {
  ASSERT_TRUE(store_->AddApplication({"CONTAB", ""}).Ok());
  ASSERT_TRUE(store_->AddUser({"bea", "USR"}, "bea", HashCost::TestOnly).Ok());
  ASSERT_TRUE(store_->SetGrant("clerk", "NOMINA", "Tobri:Frame", {0, 1, 0, 1}).Ok());
  // Case and trailing spaces do not matter for finding the procedure, but its name is stored as
  // written, less the spaces: bea's line below reads TOBRI:FRAME.
  ASSERT_TRUE(store_->SetGrant("bea", "nomina", "TOBRI:FRAME  ", {5, 6, 7, 8}).Ok());
  ASSERT_TRUE(store_->SetGrant("bea", "CONTAB", "Tobri:Frame", {9, 9, 9, 9}).Ok());
  std::vector<GrantEntry> grants;
  ASSERT_TRUE(store_->GrantsOf("Nomina ", "tobri:frame  ", grants).Ok());
  EXPECT_THAT(Described(grants),
              ElementsAre("admin NOMINA Tobri:Frame 1234", "bea NOMINA TOBRI:FRAME 5678",
                          "clerk NOMINA Tobri:Frame 0101"));
  // grants still holds the three entries of the call before, so the call must empty it rather than
  // add to it.
  ASSERT_TRUE(store_->GrantsOf("NOMINA", "Tobri:Nada", grants).Ok());
  EXPECT_THAT(grants, IsEmpty());
}

TEST_P(StoreDefinitionTest, ControlRulesOfAProcedureAreSortedByGroupThenControlAsStored) {
  ASSERT_TRUE(store_->AddApplication({"CONTAB", ""}).Ok());
  // The last two rows are on another procedure and another application and must not be listed;
  // with the sample's own USR rule, four remain. Sorted by control first, ?Aceptar of USR would
  // lead, so the expected order shows that the group goes first.
  const ControlRuleEntry rules[] = {
      {"NOMINA", "Tobri:TreeApp", "?Lista", "ADM", "2", ""},
      {"nomina", "TOBRI:TREEAPP", "?Boton1", "ADM", "1", "S"},
      {"NOMINA", "Tobri:TreeApp", "?Aceptar", "USR", "1", "D"},
      {"NOMINA", "Tobri:Frame", "?Boton1", "ADM", "1", "D"},
      {"CONTAB", "Tobri:TreeApp", "?Boton1", "ADM", "1", "D"},
  };
  ASSERT_TRUE(store_->SetControlRules(rules).Ok());
  EXPECT_THAT(TreeAppRules(*store_), ElementsAre("NOMINA TOBRI:TREEAPP ADM ?Boton1 [1S]",
                                                 "NOMINA Tobri:TreeApp ADM ?Lista [2]",
                                                 "NOMINA Tobri:TreeApp USR ?Aceptar [1D]",
                                                 "NOMINA Tobri:TreeApp USR ?Boton1 [1D]"));
}

TEST_P(StoreDefinitionTest, SavingADefinitionSetsTheFlagAndTheRulesTogether) {
  // The application and procedure within a rule are not used: the first rule names CONTAB, which
  // the sample does not have, and is stored under the procedure being saved, like the second,
  // which names none. USR goes in first and ADM comes back first.
  const ControlRuleEntry rules[] = {
      {"CONTAB", "Otro", "?Lista", "USR", "1", "D"},
      {"", "", "?Boton2", "ADM  ", "2 ", ""},
  };
  const Status saved = store_->SaveDefinition("nomina", "Tobri:Frame  ", "1", rules);
  ASSERT_TRUE(saved.Ok()) << saved.Error();
  EXPECT_EQ(store_->RulesFlag("NOMINA", "Tobri:Frame"), "1");
  std::vector<ControlRuleEntry> stored;
  ASSERT_TRUE(store_->ControlRulesOf("NOMINA", "Tobri:Frame", stored).Ok());
  EXPECT_THAT(Described(stored), ElementsAre("NOMINA Tobri:Frame ADM ?Boton2 [2]",
                                             "NOMINA Tobri:Frame USR ?Lista [1D]"));
  std::vector<RulesFlagEntry> flags;
  ASSERT_TRUE(store_->ListRulesFlags(flags).Ok());
  // The other flag is the sample's own, on Tobri:TreeApp.
  ASSERT_EQ(flags.size(), 2u);
  EXPECT_EQ(flags[0].procedure, "Tobri:Frame");
}

TEST_P(StoreDefinitionTest, ARuleSavedWithoutRestrictionOrVisibilityIsRemoved) {
  // A restriction of one space counts as none, so the first rule removes the sample's. The second
  // has nothing to remove, and that is no error.
  const ControlRuleEntry rules[] = {
      {"", "", "?Boton1", "USR", " ", ""},
      {"", "", "?NuncaRestringido", "USR", "", ""},
  };
  const Status saved = store_->SaveDefinition("NOMINA", "Tobri:TreeApp", "0", rules);
  ASSERT_TRUE(saved.Ok()) << saved.Error();
  EXPECT_EQ(store_->ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR"), "");
  EXPECT_THAT(TreeAppRules(*store_), IsEmpty());
  EXPECT_EQ(store_->RulesFlag("NOMINA", "Tobri:TreeApp"), "0");
}

// One refused save: a row spoils the application, the procedure, the flag or middle_rule, which
// the test places between two good rules.
struct RefusedSave {
  const char* name;
  const char* application;
  const char* procedure;
  const char* flag;
  ControlRuleEntry middle_rule;
  const char* error;
};

class RefusedSaveTest : public testing::SampleStoreTableTest<RefusedSave> {};

// The rules around the refused one would remove the sample's rule and add another.
TEST_P(RefusedSaveTest, IsRefusedAndLeavesTheFlagAndEveryRuleAsTheyWere) {
  const RefusedSave& save = Case();
  const ControlRuleEntry rules[] = {
      {"", "", "?Boton1", "USR", "", ""},
      save.middle_rule,
      {"", "", "?Lista", "USR", "1", "S"},
  };
  const Status status = store_->SaveDefinition(save.application, save.procedure, save.flag, rules);
  EXPECT_EQ(status.Error(), save.error);
  EXPECT_EQ(status.GetKind(), Fault::Refused);
  // A save that wrote its flag or the first rule, then stopped at the refused one without undoing
  // them, would show here as a changed flag or a missing ?Boton1.
  EXPECT_EQ(store_->RulesFlag("NOMINA", "Tobri:TreeApp"), "1");
  EXPECT_THAT(TreeAppRules(*store_), ElementsAre("NOMINA Tobri:TreeApp USR ?Boton1 [1D]"));
}

// Stands in the rows whose fault lies in the application, the procedure or the flag, so that the
// rules give no cause for refusal.
const ControlRuleEntry kValidRule{"", "", "?Aceptar", "USR", "1", "D"};

// A flag of one space is refused, so spaces are dropped before the length is checked. A rule with
// neither restriction nor visibility is a removal and still needs its group; one with a visibility
// alone is not a removal and is refused.
INSTANTIATE_TEST_SUITE_P(
    Engines, RefusedSaveTest,
    ::testing::Combine(
        testing::kEveryWay,
        ::testing::Values(
            RefusedSave{"UnknownApplication", "CONTAB", "Tobri:TreeApp", "0", kValidRule,
                        "no such application"},
            RefusedSave{"BlankProcedure", "NOMINA", "  ", "0", kValidRule,
                        "a procedure name may not be empty"},
            RefusedSave{"EmptyFlag", "NOMINA", "Tobri:TreeApp", " ", kValidRule,
                        "a rules flag is one character"},
            RefusedSave{"LongFlag", "NOMINA", "Tobri:TreeApp", "10", kValidRule,
                        "a rules flag is one character"},
            RefusedSave{"RuleWithoutControl",
                        "NOMINA",
                        "Tobri:TreeApp",
                        "0",
                        {"", "", "", "USR", "1", "D"},
                        "a control name may not be empty"},
            RefusedSave{"RuleWithoutGroup",
                        "NOMINA",
                        "Tobri:TreeApp",
                        "0",
                        {"", "", "?Aceptar", " ", "1", "D"},
                        "a group may not be empty"},
            RefusedSave{"RemovalWithoutGroup",
                        "NOMINA",
                        "Tobri:TreeApp",
                        "0",
                        {"", "", "?Aceptar", "", "", ""},
                        "a group may not be empty"},
            RefusedSave{"LongRestriction",
                        "NOMINA",
                        "Tobri:TreeApp",
                        "0",
                        {"", "", "?Aceptar", "USR", "12", "D"},
                        "a restriction is one character, a visibility one character or none"},
            RefusedSave{"LongVisibility",
                        "NOMINA",
                        "Tobri:TreeApp",
                        "0",
                        {"", "", "?Aceptar", "USR", "1", "DS"},
                        "a restriction is one character, a visibility one character or none"},
            RefusedSave{"VisibilityWithoutRestriction",
                        "NOMINA",
                        "Tobri:TreeApp",
                        "0",
                        {"", "", "?Aceptar", "USR", "", "D"},
                        "a restriction is one character, a visibility one character or none"})),
    testing::EngineAndRowName<RefusedSave>);

TEST_P(StoreDefinitionTest, ASaveBesideAnotherWriterIsLockedOutAndWorksOnceItHasGone) {
  const ControlRuleEntry rules[] = {{"", "", "?Boton1", "USR", "2", ""}};
  const bool file = GetParam() == testing::Engine::File;
  {
    // A file has one writer at a time; a server lets the save begin and holds it at the row.
    testing::OtherProgram other(*place_);
    // The update has no condition and the sample has one flag, so it locks the very row the save
    // must write. It is not committed: when other is destroyed its connection closes and the
    // change is undone, which is why the flag below is still 1.
    other.Run(file ? testing::kWriteTransaction : "BEGIN; UPDATE procedure_rules SET flag = '0'");
    const Status status = store_->SaveDefinition("NOMINA", "Tobri:TreeApp", "0", rules);
    EXPECT_EQ(status.GetKind(), Fault::Locked);
    EXPECT_THAT(status.Error(), ::testing::StartsWith(file ? "could not start the change: "
                                                           : "could not set the rules flag: "));
  }
  EXPECT_EQ(store_->RulesFlag("NOMINA", "Tobri:TreeApp"), "1");
  EXPECT_EQ(store_->ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR"), "1D");

  // The same save now goes through, and the rule is replaced whole: 1D becomes 2, without the old
  // visibility.
  const Status saved = store_->SaveDefinition("NOMINA", "Tobri:TreeApp", "0", rules);
  ASSERT_TRUE(saved.Ok()) << saved.Error();
  EXPECT_EQ(store_->RulesFlag("NOMINA", "Tobri:TreeApp"), "0");
  EXPECT_EQ(store_->ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR"), "2");
}

INSTANTIATE_TEST_SUITE_P(Engines, StoreDefinitionTest, testing::kEveryWay, testing::EngineName);

}  // namespace
}  // namespace kev55
