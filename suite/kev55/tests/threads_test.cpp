/*
 * Runs the store's calls on threads with a window's small stack and checks both the answers and
 * the stack used. One set of lookups with known results serves both tests: eight threads repeat it
 * at once on a shared store, then a single thread runs it ahead of the calls that change and list
 * rules. Results pass from the threads through captured variables, which are read after Join.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/small_stack_thread.h"
#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

using test_support::SmallStackThread;

// The stack that the program gives the threads which call the security functions.
constexpr std::size_t kWindowStackBytes = 25000;
// A window thread may use three quarters of its stack; the security calls are a small part of it.
constexpr std::size_t kLookupStackBudget = test_support::AllowedStackUse(kWindowStackBytes);

// Counting wrong answers, instead of asserting each one, keeps GoogleTest's own stack use out of
// the measured threads.
class ThreadsTest : public testing::SampleStoreTest {
 protected:
  // Every lookup once, counting the answers that are wrong.
  int WrongAnswers() const {
    SecurityStore& store = *store_;
    int wrong = 0;
    wrong += !store.VerifyLogin("admin", testing::kAdminPassword, "01", "ADM", "NOMINA");
    // The right password of another user must not log the clerk in.
    wrong += store.VerifyLogin("clerk", testing::kAdminPassword, "01", "USR", "NOMINA").has_value();
    wrong += store.VerifyLogin("nobody", "x", "01", "USR", "NOMINA").has_value();
    wrong += store.Grant("admin", "nomina", "tobri:frame") != Rights{1, 2, 3, 4};
    wrong += store.Grant("clerk", "NOMINA", "Tobri:Frame").has_value();
    wrong += store.RulesFlag("NOMINA", "Tobri:TreeApp") != "1";
    // A procedure without a rules flag answers with an empty string, as does a group without a
    // rule for the control below.
    wrong += store.RulesFlag("NOMINA", "Tobri:Frame") != "";
    wrong += store.ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR  ") != "1D";
    wrong += store.ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "ADM") != "";
    return wrong;
  }
};

TEST_P(ThreadsTest, EightSmallStackThreadsAtOnceGetTheRightAnswers) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 5;
  // The threads add to this together, hence the atomic. It is declared before the vector of
  // threads, so it outlives them when the test returns.
  std::atomic<int> wrong{0};
  std::vector<std::unique_ptr<SmallStackThread>> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.push_back(std::make_unique<SmallStackThread>(kWindowStackBytes, [&] {
      for (int round = 0; round < kRounds; ++round) wrong += WrongAnswers();
    }));
    ASSERT_TRUE(threads.back()->Started());
  }
  // Joining in a second loop lets all eight run together; a Join in the first would run them one
  // after another.
  for (auto& thread : threads) {
    EXPECT_LE(thread->Join().used_bytes, kLookupStackBudget);
  }
  EXPECT_EQ(wrong.load(), 0);
}

// The security library's windows call these from the window's own thread.
TEST_P(ThreadsTest, LookupsAndTheSecurityWindowsCallsFitAWindowThreadsStack) {
  int wrong = -1;
  std::vector<Status> statuses;
  statuses.reserve(6);
  std::vector<std::string> groups;
  std::vector<GrantEntry> grants;
  std::vector<ControlRuleEntry> rules_read;
  SmallStackThread thread(kWindowStackBytes, [&] {
    // Must come first: SaveDefinition below sets the flag of Tobri:TreeApp to "0" and removes the
    // rule of ?Boton1, and both are among the answers counted here.
    wrong = WrongAnswers();
    const ControlRuleEntry rules[] = {{"NOMINA", "Tobri:TreeApp", "?Lista", "USR", "1", "S"}};
    statuses.push_back(store_->SetControlRules(rules));
    statuses.push_back(
        store_->RegisterProcedure({"NOMINA", "Tobri:TreeApp", "Tobri_TreeApp", "TOBRI"}));
    statuses.push_back(store_->Groups(groups));
    statuses.push_back(store_->GrantsOf("NOMINA", "Tobri:TreeApp", grants));
    // ?Boton1 comes with both values empty, which deletes its rule, and ?Aceptar is new. ?Lista,
    // set above but absent from this definition, is kept, so two rules are read back.
    const ControlRuleEntry definition[] = {{"", "", "?Boton1", "USR", "", ""},
                                           {"", "", "?Aceptar", "ADM", "2", "S"}};
    statuses.push_back(store_->SaveDefinition("NOMINA", "Tobri:TreeApp", "0", definition));
    statuses.push_back(store_->ControlRulesOf("NOMINA", "Tobri:TreeApp", rules_read));
  });
  ASSERT_TRUE(thread.Started());
  const std::size_t used = thread.Join().used_bytes;
  EXPECT_EQ(wrong, 0);
  // Fewer than six would mean that the thread's body stopped early; the check also precedes the
  // loop, which would pass on an empty list.
  ASSERT_EQ(statuses.size(), 6u);
  for (const Status& status : statuses) EXPECT_TRUE(status.Ok()) << status.Error();
  EXPECT_EQ(groups, (std::vector<std::string>{"ADM", "USR"}));
  ASSERT_EQ(grants.size(), 1u);
  EXPECT_EQ(grants[0].user, "clerk");
  ASSERT_EQ(rules_read.size(), 2u);
  EXPECT_EQ(rules_read[0].control, "?Aceptar");
  EXPECT_EQ(rules_read[1].control, "?Lista");
  // A measurement of zero would satisfy the upper limit without having measured anything.
  EXPECT_GT(used, 0u);
  EXPECT_LE(used, kLookupStackBudget);
  RecordProperty("stack_bytes_used", static_cast<int>(used));
}

INSTANTIATE_TEST_SUITE_P(Engines, ThreadsTest, testing::kEveryWay, testing::EngineName);

}  // namespace
}  // namespace kev55
