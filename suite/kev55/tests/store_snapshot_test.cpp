// The lookups of one window's opening read one state of the store, whatever another program saves
// between two of them.
#include "suite/kev55/store/store_snapshot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/small_stack_thread.h"
#include "platform/testing/stack_meter.h"
#include "suite/kev55/tests/store_fixture.h"

#ifndef TOBRI_STACK_SCALE
#define TOBRI_STACK_SCALE 1
#endif

namespace kev55 {
namespace {

// Another program's save of several changes in one transaction.
constexpr char kOneSave[] =
    "UPDATE grants SET can_add = 9 WHERE user_name = 'admin';"
    "INSERT INTO grants (user_name, application, procedure_key, procedure, can_add, can_change,"
    " can_delete, view_only) VALUES ('clerk', 'NOMINA', 'TOBRI:FRAME', 'Tobri:Frame', 1, 1, 1, 1);"
    "UPDATE procedure_rules SET flag = '0';"
    "UPDATE control_rules SET restriction = '2'";

// The temporary connection lives until the end of this statement, so by the time the function
// returns the save is committed and the other program holds no locks that could disturb the
// lookups that follow.
void SaveElsewhere(const testing::StorePlace& place) {
  testing::OtherProgram(place).Save(kOneSave);
}

using StoreSnapshotTest = testing::SampleStoreTest;

// The inner block sets the first snapshot's lifetime: its transaction must end at the brace before
// `next` is made. Within it the flag stays "1" and admin's rights 1,2,3,4 while the table already
// holds "0" and 9,2,3,4. The rule reads "1D", restriction and second value joined, and becomes
// "2D" because the save changes only the restriction.
TEST_P(StoreSnapshotTest, ASaveBetweenTwoLookupsIsNotSeenUntilTheNextSnapshot) {
  {
    const StoreSnapshot snapshot(*store_);
    ASSERT_TRUE(snapshot.HasItsOwnTransaction());
    EXPECT_EQ(snapshot.Grant("admin", "NOMINA", "Tobri:Frame"), (Rights{1, 2, 3, 4}));
    ASSERT_NO_FATAL_FAILURE(SaveElsewhere(*place_));
    // Asked of the store and not of the snapshot, this proves that the save is already visible to
    // others. Without it the old answers below could merely mean that nothing had been saved.
    EXPECT_EQ(store_->RulesFlag("NOMINA", "Tobri:TreeApp"), "0") << "the save is there";
    EXPECT_EQ(snapshot.RulesFlag("NOMINA", "Tobri:TreeApp"), "1");
    EXPECT_EQ(snapshot.ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR"), "1D");
    EXPECT_EQ(snapshot.Grant("admin", "NOMINA", "Tobri:Frame"), (Rights{1, 2, 3, 4}));
    EXPECT_FALSE(snapshot.Grant("clerk", "NOMINA", "Tobri:Frame"));
  }
  const StoreSnapshot next(*store_);
  EXPECT_EQ(next.RulesFlag("NOMINA", "Tobri:TreeApp"), "0");
  EXPECT_EQ(next.ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR"), "2D");
  EXPECT_EQ(next.Grant("admin", "NOMINA", "Tobri:Frame"), (Rights{9, 2, 3, 4}));
  EXPECT_EQ(next.Grant("clerk", "NOMINA", "Tobri:Frame"), (Rights{1, 1, 1, 1}));
}

// The state is the one of the first lookup, not of the snapshot's making.
TEST_P(StoreSnapshotTest, ASaveBeforeTheFirstLookupIsSeenWhole) {
  const StoreSnapshot snapshot(*store_);
  // No lookup has fixed the snapshot's state yet, so all three changes must show, including the
  // clerk's new grant.
  ASSERT_NO_FATAL_FAILURE(SaveElsewhere(*place_));
  EXPECT_EQ(snapshot.RulesFlag("NOMINA", "Tobri:TreeApp"), "0");
  EXPECT_EQ(snapshot.ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR"), "2D");
  EXPECT_EQ(snapshot.Grant("clerk", "NOMINA", "Tobri:Frame"), (Rights{1, 1, 1, 1}));
}

// Six snapshots are more than the store has readers for, so the first gets a transaction and the
// last must do without one. The answers may not differ between them: application and procedure
// names match in any case and with trailing spaces, while a control's name is matched by case, so
// "?boton1" finds nothing.
TEST_P(StoreSnapshotTest, SnapshotsBeyondTheReadersAnswerLookupByLookup) {
  std::vector<std::unique_ptr<StoreSnapshot>> snapshots;
  for (int i = 0; i < 6; ++i) snapshots.push_back(std::make_unique<StoreSnapshot>(*store_));
  EXPECT_TRUE(snapshots.front()->HasItsOwnTransaction());
  EXPECT_FALSE(snapshots.back()->HasItsOwnTransaction());
  for (const auto& snapshot : snapshots) {
    EXPECT_EQ(snapshot->Grant("admin", "nomina", "tobri:frame  "), (Rights{1, 2, 3, 4}));
    EXPECT_EQ(snapshot->RulesFlag("NOMINA", "Tobri:TreeApp"), "1");
    EXPECT_EQ(snapshot->ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR  "), "1D");
    EXPECT_EQ(snapshot->ControlRule("NOMINA", "Tobri:TreeApp", "?boton1", "USR"), "");
  }
  // The held snapshots must go first, or the one made below would find no free reader.
  snapshots.clear();
  EXPECT_TRUE(StoreSnapshot(*store_).HasItsOwnTransaction()) << "every reader was given back";
}

TEST_P(StoreSnapshotTest, AnOutOfRangeRightGrantsNothingWithANote) {
  // Past the table's own check, as a damaged page or another program might leave it.
  testing::OtherProgram(*place_).Run(
      std::string(GetParam() == testing::Engine::File
                      ? "PRAGMA ignore_check_constraints = ON;"
                      : "ALTER TABLE grants DROP CONSTRAINT grants_can_add_check;") +
      "UPDATE grants SET can_add = 256 WHERE user_name = 'admin'");
  const StoreSnapshot snapshot(*store_);
  EXPECT_FALSE(snapshot.Grant("admin", "NOMINA", "Tobri:Frame"));
  EXPECT_EQ(notes_.Notes(), std::vector<std::string>{"grant refused: stored rights out of range"});
}

TEST_P(StoreSnapshotTest, FitsAWindowThreadsStack) {
  constexpr std::size_t kWindowStackBytes = 25000;
  // Stays -1 if the thread's body never runs, so that case cannot pass for zero wrong answers.
  int wrong = -1;
  test_support::SmallStackThread thread(kWindowStackBytes, [&] {
    const StoreSnapshot snapshot(*store_);
    // Assigns where the lines below add, which clears the -1 before the counting starts.
    wrong = !snapshot.HasItsOwnTransaction();
    wrong += snapshot.Grant("admin", "NOMINA", "Tobri:Frame") != Rights{1, 2, 3, 4};
    wrong += snapshot.RulesFlag("NOMINA", "Tobri:TreeApp") != "1";
    wrong += snapshot.ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR") != "1D";
  });
  ASSERT_TRUE(thread.Started());
  // Join comes before `wrong` is read, so the thread has finished writing it.
  const test_support::StackUse use = thread.Join();
  EXPECT_FALSE(use.reached_floor);
  EXPECT_LE(use.used_bytes, test_support::AllowedStackUse(kWindowStackBytes));
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, StoreSnapshotTest, testing::kEveryWay, testing::EngineName);

}  // namespace
}  // namespace kev55
