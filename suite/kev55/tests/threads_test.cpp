#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "suite/kev55/tests/small_stack_thread.h"
#include "suite/kev55/tests/store_fixture.h"

#ifndef TOBRI_STACK_SCALE
#define TOBRI_STACK_SCALE 1
#endif

namespace kev55 {
namespace {

// A window thread may use three quarters of its stack; the security calls are a small part of it.
constexpr std::size_t kLookupStackBudget = testing::kWindowStackBytes * 3 / 4 * TOBRI_STACK_SCALE;

class ThreadsTest : public testing::SampleStoreTest {
 protected:
  // Every lookup once, counting the answers that are wrong.
  int WrongAnswers() const {
    const SecurityStore& store = *store_;
    int wrong = 0;
    wrong += !store.VerifyLogin("admin", testing::kAdminPassword, "01", "ADM", "NOMINA");
    wrong += store.VerifyLogin("clerk", testing::kAdminPassword, "01", "USR", "NOMINA").has_value();
    wrong += store.VerifyLogin("nobody", "x", "01", "USR", "NOMINA").has_value();
    wrong += store.Grant("admin", "nomina", "tobri:frame") != Rights{1, 2, 3, 4};
    wrong += store.Grant("clerk", "NOMINA", "Tobri:Frame").has_value();
    wrong += store.RulesFlag("NOMINA", "Tobri:TreeApp") != "1";
    wrong += store.RulesFlag("NOMINA", "Tobri:Frame") != "";
    wrong += store.ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR  ") != "1D";
    wrong += store.ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "ADM") != "";
    return wrong;
  }
};

TEST_F(ThreadsTest, EightSmallStackThreadsAtOnceGetTheRightAnswers) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 5;
  std::atomic<int> wrong{0};
  std::vector<std::unique_ptr<testing::SmallStackThread>> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.push_back(std::make_unique<testing::SmallStackThread>([&] {
      for (int round = 0; round < kRounds; ++round) wrong += WrongAnswers();
    }));
    ASSERT_TRUE(threads.back()->Started());
  }
  for (auto& thread : threads) {
    EXPECT_LE(thread->Join(), kLookupStackBudget);
  }
  EXPECT_EQ(wrong.load(), 0);
}

TEST_F(ThreadsTest, LookupsAndSavingControlRulesFitAWindowThreadsStack) {
  int wrong = -1;
  Status saved = Status::Failed("not run");
  testing::SmallStackThread thread([&] {
    wrong = WrongAnswers();
    const ControlRuleEntry rules[] = {{"NOMINA", "Tobri:TreeApp", "?Lista", "USR", "1", "S"}};
    saved = store_->SetControlRules(rules);
  });
  ASSERT_TRUE(thread.Started());
  const std::size_t used = thread.Join();
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(saved.Ok()) << saved.Error();
  EXPECT_GT(used, 0u);
  EXPECT_LE(used, kLookupStackBudget);
  RecordProperty("stack_bytes_used", static_cast<int>(used));
}

}  // namespace
}  // namespace kev55
