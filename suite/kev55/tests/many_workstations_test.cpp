// Many workstations logging in against one server while an administrator saves a definition: every
// one is answered, its login written to the trail, and each sees the definition whole, as it was
// before a save or after it. Straight to the server, fifty at once; through a pooler in transaction
// mode with ten server connections, two hundred, twenty-five at a time (each of them four of the
// pooler's clients), so that many more clients than server connections share its sessions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/run_program.h"
#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

struct Load {
  int workstations;
  int at_once;
};

Load LoadOf(testing::Engine engine) {
  return engine == testing::Engine::Pooled ? Load{200, 25} : Load{50, 50};
}

long long AcceptedLogins(const SecurityStore& store) {
  std::vector<AuditEntry> trail;
  EXPECT_TRUE(store.ListAudit("", "admin", trail).Ok());
  return std::count_if(trail.begin(), trail.end(), [](const AuditEntry& entry) {
    return entry.event == audit_event::kLoginAccepted;
  });
}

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
  const Load load = LoadOf(GetParam());
  const long long accepted_before = AcceptedLogins(*store_);
  std::vector<test_support::RunResult> results(load.workstations);
  std::atomic<int> running{load.workstations};
  std::atomic<int> next_workstation{0};
  std::vector<std::thread> workstations;
  for (int lane = 0; lane < load.at_once; ++lane) {
    workstations.emplace_back([&] {
      for (int i = next_workstation++; i < load.workstations; i = next_workstation++) {
        results[i] = test_support::RunProgram(KEV55_LOGIN_PROBE, {place_->ConnectionString()}, "",
                                              directory_.Path());
        --running;
      }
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
  EXPECT_EQ(AcceptedLogins(*store_) - accepted_before, load.workstations)
      << "every login is in the trail";
  RecordProperty("saves", saves);
}

// Only a server has many workstations.
INSTANTIATE_TEST_SUITE_P(Engines, ManyWorkstationsTest,
                         ::testing::Values(testing::Engine::Server, testing::Engine::Pooled),
                         testing::EngineName);

}  // namespace
}  // namespace kev55
