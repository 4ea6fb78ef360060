// Many workstations logging in against one server while an administrator saves a definition: every
// one is answered, and each sees the definition whole, as it was before a save or after it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/run_program.h"
#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

constexpr int kWorkstations = 50;

// The two definitions the administrator saves in turn: the rules flag and the clerk group's rule
// for ?Boton1, as a workstation reads them.
struct Definition {
  const char* flag;
  const char* restriction;
  const char* visibility;
  const char* seen;
};
constexpr Definition kBefore{"1", "1", "D", "accepted 1 1D\n"};
constexpr Definition kAfter{"0", "2", "S", "accepted 0 2S\n"};

using ManyWorkstationsTest = testing::SampleStoreTest;

TEST_P(ManyWorkstationsTest, EachLoginIsAnsweredAndSeesOneWholeDefinition) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // Fifty processes at once find what they can where the program runs as it is built for a site:
  // a sanitizer sees each process alone, and its several times slower starts only make the
  // server's connections time out.
  GTEST_SKIP() << "run in the build without sanitizers";
#endif
  std::vector<test_support::RunResult> results(kWorkstations);
  std::atomic<int> running{kWorkstations};
  std::vector<std::thread> workstations;
  for (int i = 0; i < kWorkstations; ++i) {
    workstations.emplace_back([&, i] {
      results[i] = test_support::RunProgram(KEV55_LOGIN_PROBE, {place_->ConnectionString()}, "",
                                            directory_.Path());
      --running;
    });
  }
  int saves = 0;
  while (running > 0 || saves < 2) {
    const Definition& next = saves % 2 == 0 ? kAfter : kBefore;
    const ControlRuleEntry rule[] = {{"", "", "?Boton1", "USR", next.restriction, next.visibility}};
    const Status saved = store_->SaveDefinition("NOMINA", "Tobri:TreeApp", next.flag, rule);
    ASSERT_TRUE(saved.Ok()) << saved.Error();
    ++saves;
  }
  for (std::thread& workstation : workstations) workstation.join();
  for (const test_support::RunResult& result : results) {
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_THAT(result.out, ::testing::AnyOf(kBefore.seen, kAfter.seen));
  }
  RecordProperty("saves", saves);
}

// Only a server has many workstations.
INSTANTIATE_TEST_SUITE_P(Engines, ManyWorkstationsTest, ::testing::Values(testing::Engine::Server),
                         testing::EngineName);

}  // namespace
}  // namespace kev55
