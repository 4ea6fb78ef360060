// A window's opening reads the security store once: its lookups agree with each other whatever
// another program saves meanwhile, and the store is read whole only when it changed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "suite/kev55/tests/other_connection.h"
#include "tobri/shell/libraries.h"
#include "tobri/tests/logged_in_entry.h"
#include "tobri/tests/program_fixture.h"

namespace tobri::testing {
namespace {

// Another program's save, in one transaction, of what the tree window's opening reads.
constexpr char kOneSave[] =
    "BEGIN IMMEDIATE;"
    " UPDATE procedure_rules SET flag = '0' WHERE procedure_key = 'TOBRI:TREEAPP';"
    " DELETE FROM grants WHERE user_name = 'admin' AND procedure_key = 'JORVA:BRWVSV';"
    " UPDATE control_rules SET restriction = '2' WHERE user_group = 'USR';"
    " COMMIT;";

struct Answers {
  std::uint8_t granted = 0;
  std::string flag;
  std::string rule;

  friend bool operator==(const Answers&, const Answers&) = default;
};

void PrintTo(const Answers& answers, std::ostream* out) {
  *out << int{answers.granted} << " \"" << answers.flag << "\" \"" << answers.rule << "\"";
}

Answers Ask() {
  return {kev55::O_VERIFI("admin", kDemoApplication, "Jorva:BrwVSV"),
          kev55::LEERSPR(kDemoApplication, "Tobri:TreeApp"),
          kev55::LEERSCC(kDemoApplication, "Tobri:TreeApp", "?Button1", "USR")};
}

TEST(OpeningReads, TheLookupsOfOneOpeningDoNotSeeASaveMadeBetweenThem) {
  ProgramFixture fixture;
  fixture.MakeStore();
  Answers first;
  Answers during;
  Answers outside;
  Answers after;
  rt::HeadlessProgram program(LoggedInEntry("admin", [&] {
    {
      const kev55::OpeningReads opening;
      first = Ask();
      kev55::testing::OtherConnection(fixture.StoreFile(), kOneSave);
      const kev55::OpeningReads nested;
      during = Ask();
    }
    outside = Ask();
    {
      const kev55::OpeningReads opening;
      after = Ask();
    }
  }));
  program.Join();

  EXPECT_EQ(first, (Answers{1, "1", "1D"}));
  EXPECT_EQ(during, first);
  EXPECT_EQ(outside, (Answers{0, "0", "2D"})) << "the save is there";
  EXPECT_EQ(after, outside);
}

// The menu's own writes (the demo's cheap hash made again at today's parameters by the first
// login, the trail of every login) keep the store as checked; another program's change makes the
// next start read it whole, once.
TEST(OpeningReads, TheStoreIsReadWholeOnlyAtTheFirstStartAfterAnotherProgramsChange) {
  ProgramFixture fixture;
  fixture.MakeStore();
  int start = 0;
  for (const char* expected : {"security store security.db unchanged since its last check",
                               "security store security.db unchanged since its last check",
                               "security store security.db checked whole",
                               "security store security.db unchanged since its last check"}) {
    if (++start == 3) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(fixture.StoreFile().c_str(), &db), SQLITE_OK);
      EXPECT_EQ(
          sqlite3_exec(db, "UPDATE companies SET nit = nit || ' '", nullptr, nullptr, nullptr),
          SQLITE_OK);
      sqlite3_close(db);
    }
    fixture.Start(kAdmin);
    EXPECT_EQ(fixture.Finish(), 0);
    const std::vector<std::string> lines = Matching(fixture.TraceWords(), "security store ");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), expected);
  }
}

}  // namespace
}  // namespace tobri::testing
