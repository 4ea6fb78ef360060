// The menu's logins in the store's audit trail, and a login that the trail cannot hold.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/testing/read_only_files.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/tests/store_fixture.h"
#include "tobri/tests/program_fixture.h"

namespace tobri::testing {
namespace {

// Opens the store afresh and reads its audit entries through empty filters. If the store does not
// open, the list stays empty, so the comparison in the test fails instead of a null store being
// used.
std::vector<kev55::AuditEntry> Trail(const ProgramFixture& fixture) {
  const auto store = kev55::testing::OpenOrFail(fixture.StoreFile());
  std::vector<kev55::AuditEntry> entries;
  if (store) {
    EXPECT_TRUE(store->ListAudit({}, {}, entries).Ok());
  }
  return entries;
}

TEST(TrailLogin, EachStartsLoginIsInTheTrailAsAcceptedOrRefused) {
  ProgramFixture fixture;
  fixture.MakeStore();
  fixture.Start(Login("clerk", "wrong", "1", "USR"), ProgramFixture::Messages::Allowed);
  EXPECT_EQ(fixture.Finish(), 0);
  fixture.Start(kAdmin);
  EXPECT_EQ(fixture.Finish(), 0);
  std::vector<std::string> logins;
  for (const kev55::AuditEntry& entry : Trail(fixture)) {
    // Other events in the trail are passed over, so the test depends only on the logins and their
    // order.
    if (entry.event.starts_with("login")) {
      logins.push_back(entry.event + " " + entry.user + " " + entry.company + " " +
                       entry.application + " [" + entry.account + "]");
    }
  }
  // The brackets make an empty account visible: the refused clerk has none, while the accepted
  // admin has "admin".
  EXPECT_THAT(logins, ::testing::ElementsAre("login refused clerk 01 NOMINA []",
                                             "login accepted admin 01 NOMINA [admin]"));
}

TEST(TrailLogin, AStoreThatCannotBeWrittenLetsTheUserInAndSaysTheTrailLacksTheLogin) {
  ProgramFixture fixture;
  fixture.MakeStore();
  test_support::ReadOnlyFiles read_only;
  // The store must exist before its file can be made read-only, and where that cannot be done the
  // test is skipped with the reason.
  if (std::string why = read_only.Add(fixture.StoreFile()); !why.empty()) {
    GTEST_SKIP() << why;
  }
  ::testing::internal::CaptureStderr();
  auto& program = fixture.Start(kAdmin);
  EXPECT_TRUE(program.FindWindow("Tobri:Frame"));
  EXPECT_EQ(fixture.Finish(), 0);
  const std::string error = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(error, ::testing::StartsWith("tobri: the audit trail could not be written: "));
  // The prefix together with a single newline means that the message is one line and that nothing
  // else went to the error stream.
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
}

}  // namespace
}  // namespace tobri::testing
