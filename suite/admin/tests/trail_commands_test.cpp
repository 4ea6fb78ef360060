/*
 * Checks the audit trail that tobri-admin writes, lists and prunes, and the policy that throttles
 * refused logins. One group of tests runs commands that write and looks in the store for the entry
 * each leaves, with its account and command line. Another puts four known entries into a new
 * store, runs the tool on it and compares the output, or reads the trail and the policy back
 * through the store object that stayed open. Most of these run on both engines, while usage errors
 * run on a file only and the refused trail entry on a server only. The last test reads the help
 * texts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/text/codepage.h"
#include "platform/testing/table_rows.h"
#include "suite/admin/tests/tool_runner.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/tests/store_fixture.h"

namespace admin {
namespace {

using kev55::AuditEntry;
using kev55::testing::Engine;
using kev55::testing::EngineAndRowName;
using test_support::PrintTo;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::OnStore;
using testing::RunAdmin;
using ::testing::StartsWith;
using testing::StorePlace;

// The account the tool runs as, found as an administrator would look it up.
std::string OwnAccount() {
  // The effective user is the one looked up. getpwuid gives null when the account has no entry, as
  // can happen in a container, and the name is then made from the number, for example uid 1000.
  const passwd* entry = ::getpwuid(::geteuid());
  return entry != nullptr ? entry->pw_name : "uid " + std::to_string(::geteuid());
}

// Gives the trail in the order the store lists it, which callers index as the order written. They
// count on the two empty arguments leaving nothing out. A failed read is reported with EXPECT,
// because ASSERT cannot return from a function that gives a value; the caller then gets whatever
// was filled in.
std::vector<AuditEntry> TrailOf(const kev55::SecurityStore& store) {
  std::vector<AuditEntry> entries;
  EXPECT_TRUE(store.ListAudit("", "", entries).Ok());
  return entries;
}

// The command line the trail records for a command on the store at the place, up to the words after
// the store: on a server the connection string is quoted, with quotes of its own, so only its start
// and end are compared.
void ExpectCommandLine(const StorePlace& place, const std::string& detail,
                       const std::string& command, const std::string& rest) {
  if (place.GetEngine() == Engine::File) {
    // The path is compared without quotes, so this holds only while it has no blank or quote in
    // it. With an empty rest no blank may follow the path: create gives the word, a blank and the
    // path, nothing more.
    EXPECT_EQ(detail, command + " " + place.File().string() + (rest.empty() ? "" : " " + rest));
  } else {
    EXPECT_THAT(detail, StartsWith(command + " --server '"));
    // The quote that closes the connection string is part of the end compared, so nothing can
    // stand unseen between the string and the rest.
    EXPECT_THAT(detail, EndsWith("'" + (rest.empty() ? "" : " " + rest)));
  }
}

// One writing command for the sample store and the entry expected from it. Rows are filled by
// position, so a new field belongs at the end with a default, as store_event has, or every row
// must change.
struct AdminWrite {
  const char* name;
  std::string command;
  std::vector<std::string> arguments;  // after the store
  const char* input;
  // The arguments as the trail writes them: quoted where a word is empty or holds a blank or a
  // quote, in the store's Windows-1252 read back as UTF-8.
  const char* recorded;
  // The entry the store writes of its own before the tool's, if any.
  const char* store_event = nullptr;
};

using AdminWriteTest = kev55::testing::SampleStoreTableTest<AdminWrite>;

// The entry names the administrator's account and the command as given, and nothing of a password:
// the one typed for a new user is in no field, nor is any hash. An entry the store writes of its
// own names the administrator too.
TEST_P(AdminWriteTest, LeavesOneEntryWithTheAccountAndTheCommandLine) {
  if (!place_->Ready()) return;
  // Entries are counted from here, so the test does not depend on how many the sample store
  // already holds.
  const std::size_t before = TrailOf(*store_).size();
  const testing::RunResult result =
      RunAdmin(OnStore(Case().command, *place_, Case().arguments), Case().input, directory_.Path());
  ASSERT_EQ(result.exit_code, 0) << result.err;

  const std::vector<AuditEntry> trail = TrailOf(*store_);
  // An ASSERT, because the lines below index the trail at before. A command adds one entry, or two
  // when the store writes its own as well.
  ASSERT_EQ(trail.size(), before + (Case().store_event != nullptr ? 2 : 1));
  // The store's own entry comes first, at the index before, and the tool's entry is the last one.
  if (Case().store_event != nullptr) {
    EXPECT_EQ(trail[before].event, Case().store_event);
    EXPECT_EQ(trail[before].account, rt::Cp1252FromUtf8(OwnAccount()));
  }
  const AuditEntry& entry = trail.back();
  EXPECT_EQ(entry.event, "admin write");
  // The trail holds Windows-1252 while the system gives the name in UTF-8, so the expected name is
  // converted before it is compared.
  EXPECT_EQ(entry.account, rt::Cp1252FromUtf8(OwnAccount()));
  EXPECT_FALSE(entry.host.empty());
  // The expression must match the whole text: a time to the second, in UTC with the closing Z, and
  // nothing after it.
  EXPECT_THAT(entry.at, ::testing::MatchesRegex("20[0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:"
                                                "[0-9][0-9]:[0-9][0-9]Z"));
  // The three joined are empty only if each of them is, so one comparison covers the fields that
  // belong to logins.
  EXPECT_EQ(entry.user + entry.company + entry.application, "");
  // The recorded arguments in the table are UTF-8, so the detail is converted back first; without
  // that the row with Café would not match.
  ExpectCommandLine(*place_, rt::Utf8FromCp1252(entry.detail), Case().command, Case().recorded);
  // Looks through the whole trail and not just the new entry. The first text is part of the
  // password the AddUser row types, the second is how an Argon2 hash in its encoded form begins.
  for (const AuditEntry& any : trail) {
    for (const std::string& field : {any.user, any.detail, any.account}) {
      EXPECT_THAT(field, Not(HasSubstr("secreto")));
      EXPECT_THAT(field, Not(HasSubstr("$argon2")));
    }
  }
}

// Nine commands on two engines make 18 tests. The AddCompany row shows the quoting: in Ana's Café
// the quote is written by closing the quoted text, adding an escaped quote and opening it again.
// An empty last argument is recorded as two quotes, so it is not lost. The PruneAudit row takes a
// date so early that no entry goes, and the trail still grows by exactly one. Only SetRules makes
// the store write an entry of its own.
INSTANTIATE_TEST_SUITE_P(
    Engines, AdminWriteTest,
    ::testing::Combine(
        kev55::testing::kBothEngines,
        ::testing::Values(
            AdminWrite{"AddCompany",
                       "add-company",
                       {"07", "Ana's Café", "1", "--path", "/datos 7"},
                       "",
                       "07 'Ana'\\''s Café' 1 --path '/datos 7'"},
            AdminWrite{"AddApplication",
                       "add-application",
                       {"CONTAB", "--version=2.0"},
                       "",
                       "CONTAB --version=2.0"},
            AdminWrite{"AddUser",
                       "add-user",
                       {"zoe", "USR", "--timer", "5"},
                       "secreto zoe\n",
                       "zoe USR --timer 5"},
            AdminWrite{"AllowCompany", "allow-company", {"clerk", "02"}, "", "clerk 02"},
            AdminWrite{"Grant",
                       "grant",
                       {"clerk", "NOMINA", "Tobri:Frame", "--rights", "1,0,0,1"},
                       "",
                       "clerk NOMINA Tobri:Frame --rights 1,0,0,1"},
            AdminWrite{"SetRules",
                       "set-rules",
                       {"NOMINA", "Tobri:Frame", "1"},
                       "",
                       "NOMINA Tobri:Frame 1",
                       "definition saved"},
            AdminWrite{"SetControlRule",
                       "set-control-rule",
                       {"NOMINA", "Tobri:Frame", "?Boton2", "USR", "1", ""},
                       "",
                       "NOMINA Tobri:Frame ?Boton2 USR 1 ''"},
            AdminWrite{"SetPolicy", "set-policy", {"--throttle", "off"}, "", "--throttle off"},
            AdminWrite{"PruneAudit",
                       "prune-audit",
                       {"--before", "2000-01-01"},
                       "",
                       "--before 2000-01-01"})),
    EngineAndRowName<AdminWrite>);

// Gives a folder and a cache but no store, since making the store is what the test is about.
// cache_ needs directory_ and so comes after it.
class FirstEntryTest : public ::testing::TestWithParam<Engine> {
 protected:
  testing::TempDirectory directory_;
  kev55::testing::CacheFolderScope cache_{directory_.Path() / "cache"};
};

TEST_P(FirstEntryTest, CreateRecordsTheStoresMaking) {
  StorePlace place(GetParam(), directory_.Path());
  if (!place.Ready()) return;
  const testing::RunResult result = RunAdmin(OnStore("create", place), "", directory_.Path());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  kev55::OpenedStore opened = place.Open();
  ASSERT_TRUE(opened.Ok()) << opened.Error();
  const std::vector<AuditEntry> trail = TrailOf(*opened.Value());
  // The trail starts with its own making: exactly one entry, written into the store that the same
  // command has just created.
  ASSERT_EQ(trail.size(), 1u);
  EXPECT_EQ(trail[0].event, "admin write");
  EXPECT_EQ(trail[0].account, rt::Cp1252FromUtf8(OwnAccount()));
  ExpectCommandLine(place, trail[0].detail, "create", "");
}

INSTANTIATE_TEST_SUITE_P(Engines, FirstEntryTest, kev55::testing::kBothEngines,
                         kev55::testing::EngineName);

// The copy keeps the trail of the store it copies and adds its own entry, in the new store.
TEST(CopyTrailTest, TheNewStoreHoldsTheOldTrailAndTheCopy) {
  testing::TempDirectory directory;
  kev55::testing::CacheFolderScope cache(directory.Path() / "cache");
  const std::string from = (directory.Path() / "from.db").string();
  const std::string to = (directory.Path() / "to.db").string();
  // Both stores are made by the tool with paths known here, so the details can be compared in full
  // below.
  ASSERT_EQ(RunAdmin({"create", from}, "", directory.Path()).exit_code, 0);
  ASSERT_EQ(RunAdmin({"copy", from, to}, "", directory.Path()).exit_code, 0);
  kev55::OpenedStore opened = kev55::SecurityStore::Open(to);
  ASSERT_TRUE(opened.Ok()) << opened.Error();
  const std::vector<AuditEntry> trail = TrailOf(*opened.Value());
  // The first entry came over with the copy and still names the old file; the second was added by
  // copy itself. Were the trail not copied, only one would be here.
  ASSERT_EQ(trail.size(), 2u);
  EXPECT_EQ(trail[0].detail, "create " + from);
  EXPECT_EQ(trail[1].detail, "copy " + from + " " + to);
  EXPECT_EQ(trail[1].account, rt::Cp1252FromUtf8(OwnAccount()));
}

// A trail of four entries written with times and places of their own, so that every listing of it
// is known to the byte. Its texts are the store's Windows-1252.
const std::vector<AuditEntry>& SmallTrail() {
  // The fields stand in the order of the listing's columns: at, event, user, company, application,
  // host, account, detail. The second entry has a comma, quotes, a tab and a letter outside ASCII,
  // so that each format must escape something. The third falls exactly on midnight, which the
  // filter and prune tests use as their boundary. The vector is static, so iterators taken from
  // two calls belong to the same one.
  static const std::vector<AuditEntry> trail = {
      {"2026-01-05T08:00:00Z", "login refused", "ana", "01", "NOMINA", "caja-1", "ana", ""},
      {"2026-01-06T09:30:00Z", "definition saved", "", "", "NOMINA", "caja-2",
       rt::Cp1252FromUtf8("José"), rt::Cp1252FromUtf8("Tobri:TreeApp, \"?Botón1\"\tD")},
      {"2026-02-01T00:00:00Z", "login accepted", "beto", "02", "NOMINA", "caja-1", "beto", ""},
      {"2026-02-02T12:00:00Z", "login refused", rt::Cp1252FromUtf8("Ñandú"), "01", "NOMINA",
       "caja-3", rt::Cp1252FromUtf8("Ñandú"), ""},
  };
  return trail;
}

// The small trail in a new store on an engine.
class SmallTrailStore {
 protected:
  // Called from the SetUp of the fixtures below. FAIL and ASSERT only return from this function,
  // but they mark the test as failed. IsSkipped is asked through ::testing::Test because this
  // class is not a test itself.
  void Make(Engine engine) {
    place_.emplace(engine, directory_.Path());
    if (!place_->Ready()) {
      if (!::testing::Test::IsSkipped()) FAIL() << "the store's place could not be made";
      return;
    }
    // The store is made through the place and not with the tool's create, which would record an
    // entry of its own; the trail then holds the four entries and nothing else.
    kev55::OpenedStore created = place_->Create();
    ASSERT_TRUE(created.Ok()) << created.Error();
    // Kept open while the tool works on the same store, so the tests can read afterwards what the
    // tool wrote.
    store_ = std::move(created).Value();
    for (const AuditEntry& entry : SmallTrail()) ASSERT_TRUE(store_->Record(entry).Ok());
  }

  // The words that name the store go in right after the command, so rest holds only what follows
  // them.
  testing::RunResult RunOnTrail(const std::string& command, const std::vector<std::string>& rest) {
    return RunAdmin(OnStore(command, *place_, rest), "", directory_.Path());
  }

  // Members are destroyed in reverse, so the open store goes first, then its place, then the cache
  // and the folder they lie in.
  testing::TempDirectory directory_;
  kev55::testing::CacheFolderScope cache_{directory_.Path() / "cache"};
  std::optional<StorePlace> place_;
  std::unique_ptr<kev55::SecurityStore> store_;
};

// Pairs an engine with a row of a table, as ::testing::Combine makes them. The base class depends
// on Row, so GetParam is found only through this->.
template <typename Row>
class SmallTrailTableTest : public ::testing::TestWithParam<std::tuple<Engine, Row>>,
                            protected SmallTrailStore {
 protected:
  void SetUp() override { Make(std::get<0>(this->GetParam())); }
  const Row& Case() const { return std::get<1>(this->GetParam()); }
};

// Options for audit and everything it must print, compared byte by byte in UTF-8.
struct Listing {
  const char* name;
  std::vector<std::string> options;
  const char* expected;
};

using AuditFormatTest = SmallTrailTableTest<Listing>;

TEST_P(AuditFormatTest, PrintsTheTrailInTheOrderWritten) {
  if (!place_->Ready()) return;
  const testing::RunResult result = RunOnTrail("audit", Case().options);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, Case().expected);
}

// The second entry shows how the formats differ. Text turns the tab in the detail into a blank, so
// the columns stay in line. CSV keeps the tab, puts the field in quotes, doubles the quotes inside
// and ends lines with a carriage return and a newline. JSON writes the tab as an escape and the
// quotes with a backslash. With no entry to show, CSV still prints its header and JSON an empty
// array.
INSTANTIATE_TEST_SUITE_P(
    Engines, AuditFormatTest,
    ::testing::Combine(
        kev55::testing::kBothEngines,
        ::testing::Values(
            Listing{"Text",
                    {},
                    "at\tevent\tuser\tcompany\tapplication\thost\taccount\tdetail\n"
                    "2026-01-05T08:00:00Z\tlogin refused\tana\t01\tNOMINA\tcaja-1\tana\t\n"
                    "2026-01-06T09:30:00Z\tdefinition saved\t\t\tNOMINA\tcaja-2\tJosé\t"
                    "Tobri:TreeApp, \"?Botón1\" D\n"
                    "2026-02-01T00:00:00Z\tlogin accepted\tbeto\t02\tNOMINA\tcaja-1\tbeto\t\n"
                    "2026-02-02T12:00:00Z\tlogin refused\tÑandú\t01\tNOMINA\tcaja-3\tÑandú\t\n"},
            Listing{"Csv",
                    {"--format", "csv"},
                    "at,event,user,company,application,host,account,detail\r\n"
                    "2026-01-05T08:00:00Z,login refused,ana,01,NOMINA,caja-1,ana,\r\n"
                    "2026-01-06T09:30:00Z,definition saved,,,NOMINA,caja-2,José,"
                    "\"Tobri:TreeApp, \"\"?Botón1\"\"\tD\"\r\n"
                    "2026-02-01T00:00:00Z,login accepted,beto,02,NOMINA,caja-1,beto,\r\n"
                    "2026-02-02T12:00:00Z,login refused,Ñandú,01,NOMINA,caja-3,Ñandú,\r\n"},
            Listing{"Json",
                    {"--format=json"},
                    "[\n"
                    "  {\"at\": \"2026-01-05T08:00:00Z\", \"event\": \"login refused\", "
                    "\"user\": \"ana\", \"company\": \"01\", \"application\": \"NOMINA\", "
                    "\"host\": \"caja-1\", \"account\": \"ana\", \"detail\": \"\"},\n"
                    "  {\"at\": \"2026-01-06T09:30:00Z\", \"event\": \"definition saved\", "
                    "\"user\": \"\", \"company\": \"\", \"application\": \"NOMINA\", "
                    "\"host\": \"caja-2\", \"account\": \"José\", "
                    "\"detail\": \"Tobri:TreeApp, \\\"?Botón1\\\"\\u0009D\"},\n"
                    "  {\"at\": \"2026-02-01T00:00:00Z\", \"event\": \"login accepted\", "
                    "\"user\": \"beto\", \"company\": \"02\", \"application\": \"NOMINA\", "
                    "\"host\": \"caja-1\", \"account\": \"beto\", \"detail\": \"\"},\n"
                    "  {\"at\": \"2026-02-02T12:00:00Z\", \"event\": \"login refused\", "
                    "\"user\": \"Ñandú\", \"company\": \"01\", \"application\": \"NOMINA\", "
                    "\"host\": \"caja-3\", \"account\": \"Ñandú\", \"detail\": \"\"}\n"
                    "]\n"},
            Listing{"JsonOfNoEntry", {"--format", "json", "--user", "nadie"}, "[]\n"},
            Listing{"CsvOfNoEntry",
                    {"--format", "csv", "--since", "2027-01-01"},
                    "at,event,user,company,application,host,account,detail\r\n"})),
    EngineAndRowName<Listing>);

// Options for audit and the entries that must remain. The four times of the small trail all
// differ, so a time is enough to tell which entry was listed.
struct Filter {
  const char* name;
  std::vector<std::string> options;
  std::vector<std::string> times;  // of the entries listed, in order
};

// The times of the entries a text listing shows.
std::vector<std::string> TimesListed(const std::string& listing) {
  // Skips the header line, then takes each line up to its first tab, which is the column at. A
  // line that begins with 2026-01-05T08:00:00Z and a tab gives those 20 characters. A listing with
  // a header alone gives an empty list. It reads the text format only, so the rows of this table
  // must not ask for another.
  std::vector<std::string> times;
  std::size_t start = listing.find('\n') + 1;
  while (start < listing.size()) {
    times.push_back(listing.substr(start, listing.find('\t', start) - start));
    start = listing.find('\n', start) + 1;
  }
  return times;
}

using AuditFilterTest = SmallTrailTableTest<Filter>;

TEST_P(AuditFilterTest, KeepsTheEntriesAskedFor) {
  if (!place_->Ready()) return;
  const testing::RunResult result = RunOnTrail("audit", Case().options);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(TimesListed(result.out), Case().times);
}

// A date alone counts from its midnight, so 2026-01-06 takes the entry of 09:30 that day. The time
// given is itself included: midnight of 2026-02-01 lists the entry of that second, and one second
// later leaves it out. User names are compared with their case, so Ana finds nothing although ana
// is there. Two options together must both hold: the only entry of ana is older than 2026-01-06,
// and the last row is empty.
INSTANTIATE_TEST_SUITE_P(
    Engines, AuditFilterTest,
    ::testing::Combine(
        kev55::testing::kBothEngines,
        ::testing::Values(
            Filter{"SinceADate",
                   {"--since", "2026-01-06"},
                   {"2026-01-06T09:30:00Z", "2026-02-01T00:00:00Z", "2026-02-02T12:00:00Z"}},
            Filter{"SinceATimeTakesThatSecond",
                   {"--since", "2026-02-01T00:00:00Z"},
                   {"2026-02-01T00:00:00Z", "2026-02-02T12:00:00Z"}},
            Filter{"SinceTheSecondAfter",
                   {"--since", "2026-02-01T00:00:01Z"},
                   {"2026-02-02T12:00:00Z"}},
            Filter{"OneUser", {"--user", "ana"}, {"2026-01-05T08:00:00Z"}},
            Filter{"AUserNameInUtf8", {"--user", "Ñandú"}, {"2026-02-02T12:00:00Z"}},
            Filter{"UserNamesExactly", {"--user", "Ana"}, {}},
            Filter{"UserAndSince",
                   {"--user", "beto", "--since", "2026-02-01"},
                   {"2026-02-01T00:00:00Z"}},
            Filter{"UserBeforeSince", {"--user", "ana", "--since", "2026-01-06"}, {}})),
    EngineAndRowName<Filter>);

// A limit for prune-audit, the line it must print and how many entries survive. The trail is
// written in order of time, so the survivors are always its last ones.
struct Prune {
  const char* name;
  std::string before;
  const char* printed;
  std::size_t kept;  // the last entries of the small trail that stay
};

using PruneAuditTest = SmallTrailTableTest<Prune>;

// Only older entries go, the others stay as they were, and the pruning leaves its own entry.
TEST_P(PruneAuditTest, RemovesOnlyOlderEntriesAndRecordsItself) {
  if (!place_->Ready()) return;
  const testing::RunResult result = RunOnTrail("prune-audit", {"--before", Case().before});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, Case().printed);

  const std::vector<AuditEntry> trail = TrailOf(*store_);
  // The one more is the entry of the pruning. This must hold before the lines below step back from
  // the end of the trail.
  ASSERT_EQ(trail.size(), Case().kept + 1);
  // Takes the last entries of the small trail: 3 kept leaves out the first, and 0 gives an empty
  // list because both ends are then the same. The cast makes the count signed, as iterator
  // arithmetic expects.
  const std::vector<AuditEntry> kept(SmallTrail().end() - static_cast<long>(Case().kept),
                                     SmallTrail().end());
  // Compares whole entries and not just their number, leaving out the last one, which the tool
  // added.
  EXPECT_EQ(std::vector<AuditEntry>(trail.begin(), trail.end() - 1), kept);
  EXPECT_EQ(trail.back().event, "admin write");
  EXPECT_EQ(trail.back().account, rt::Cp1252FromUtf8(OwnAccount()));
  ExpectCommandLine(*place_, trail.back().detail, "prune-audit", "--before " + Case().before);
}

// The limit itself is not removed: with midnight of 2026-02-01 the two January entries go and the
// entry of that second stays. Removing nothing is a success too and is recorded like any other
// pruning. The message says entry for 1 and entries for 0, 2 and 4. After the last row the trail
// holds nothing but the record of the pruning.
INSTANTIATE_TEST_SUITE_P(
    Engines, PruneAuditTest,
    ::testing::Combine(kev55::testing::kBothEngines,
                       ::testing::Values(Prune{"BeforeADate", "2026-01-06",
                                               "removed 1 entry from the audit trail\n", 3},
                                         Prune{"BeforeATimeKeepsThatSecond", "2026-02-01T00:00:00Z",
                                               "removed 2 entries from the audit trail\n", 2},
                                         Prune{"NothingOlder", "2025-12-31",
                                               "removed 0 entries from the audit trail\n", 4},
                                         Prune{"Everything", "2027-01-01",
                                               "removed 4 entries from the audit trail\n", 0})),
    EngineAndRowName<Prune>);

// One call of set-policy and the policy that must be listed after it. Empty options mean that
// nothing is set and the policy is only read.
struct PolicyStep {
  std::vector<std::string> options;
  const char* listed;  // the policy's line in list <store> policy afterwards
};

// Uses the store of the small trail for its place and its open store; the entries play no part
// here.
class SetPolicyTest : public ::testing::TestWithParam<Engine>, protected SmallTrailStore {
 protected:
  void SetUp() override { Make(GetParam()); }
};

// Each call changes what it names and keeps the rest, and the store's logins read the same policy.
TEST_P(SetPolicyTest, ChangesOnlyWhatWasGiven) {
  if (!place_->Ready()) return;
  // The steps run on one store and build on each other, so their order matters. The first shows
  // the policy of a new store: on, 10 refusals, 900 seconds. The window is given in minutes and
  // listed in seconds, so 2 becomes 120 and 60 becomes 3600. Turning the throttle off keeps 3 and
  // 120, which shows that the numbers are not reset.
  const std::vector<PolicyStep> steps = {
      {{}, "on\t10\t900"},
      {{"--refusals", "3"}, "on\t3\t900"},
      {{"--window", "2"}, "on\t3\t120"},
      {{"--throttle", "off"}, "off\t3\t120"},
      {{"--throttle=on", "--refusals", "5", "--window", "60"}, "on\t5\t3600"},
  };
  for (const PolicyStep& step : steps) {
    // The first step must not call the command at all, since set-policy without an option is a
    // usage error.
    if (!step.options.empty()) {
      const testing::RunResult set = RunOnTrail("set-policy", step.options);
      EXPECT_EQ(set.exit_code, 0) << set.err;
      EXPECT_EQ(set.out, "policy set\n");
    }
    const testing::RunResult listed = RunOnTrail("list", {"policy"});
    EXPECT_EQ(listed.exit_code, 0) << listed.err;
    EXPECT_EQ(listed.out, "throttle\trefusals\twindow-seconds\n" + std::string(step.listed) + "\n")
        << step.listed;
  }
  // Reads through the store opened before the tool ran, so the policy must come from what is
  // stored now and not from what it was at opening.
  kev55::ThrottlePolicy policy;
  ASSERT_TRUE(store_->ReadPolicy(policy).Ok());
  EXPECT_EQ(policy, (kev55::ThrottlePolicy{true, 5, 3600}));
}

INSTANTIATE_TEST_SUITE_P(Engines, SetPolicyTest, kev55::testing::kBothEngines,
                         kev55::testing::EngineName);

// A command line the tool must refuse, with the message as it stands between the tool's name and
// the end of the line.
struct Misuse {
  const char* name;
  std::string command;
  std::vector<std::string> arguments;  // after the store
  std::string message;
};

// Runs on a file only, since the rows are about the words of the command line and not about the
// engine.
class TrailMisuseTest : public ::testing::TestWithParam<Misuse>, protected SmallTrailStore {
 protected:
  void SetUp() override { Make(Engine::File); }
};

// A usage error ends with exit code 2 and one line, and leaves the trail and the policy as they
// were.
TEST_P(TrailMisuseTest, IsAUsageErrorAndChangesNothing) {
  kev55::ThrottlePolicy policy;
  // These values differ from a new store's 10 and 900 and from what the rows try to set, so both a
  // change and a reset to the defaults would be seen.
  ASSERT_TRUE(store_->SetPolicy({true, 4, 600}).Ok());
  // Read after the policy is set, so anything that call may record is already counted.
  const std::vector<AuditEntry> before = TrailOf(*store_);

  const testing::RunResult result = RunOnTrail(GetParam().command, GetParam().arguments);
  // A usage error ends with 2, while a command that is understood but refused by the store ends
  // with 1.
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "tobri-admin: " + GetParam().message + "\n");

  // The trail must be the same entry for entry: a refused command line leaves no record of itself
  // either.
  EXPECT_EQ(TrailOf(*store_), before);
  ASSERT_TRUE(store_->ReadPolicy(policy).Ok());
  EXPECT_EQ(policy, (kev55::ThrottlePolicy{true, 4, 600}));
}

// The middle of the message, with a blank at both ends: the option goes before it and the quoted
// value after it, as in --since, this text and '2026-1-5'.
constexpr char kDateForms[] =
    " takes a date YYYY-MM-DD or a time YYYY-MM-DDTHH:MM:SSZ in UTC, not ";

// The dates fail in different ways: 2026 is no leap year and has no 29 February, and the hours end
// at 23. An option with nothing after its equals sign is refused as a bad date and not as a
// missing option. The window is in minutes, and its limit is a year of 365 days: 365 times 24
// times 60 is 525600, so 525601 is the first value refused.
INSTANTIATE_TEST_SUITE_P(
    Admin, TrailMisuseTest,
    ::testing::Values(Misuse{"SinceWithoutLeadingZeros",
                             "audit",
                             {"--since", "2026-1-5"},
                             std::string("--since") + kDateForms + "'2026-1-5'"},
                      Misuse{"SinceNoSuchDay",
                             "audit",
                             {"--since", "2026-02-29"},
                             std::string("--since") + kDateForms + "'2026-02-29'"},
                      Misuse{"SinceNoSuchHour",
                             "audit",
                             {"--since", "2026-01-05T24:00:00Z"},
                             std::string("--since") + kDateForms + "'2026-01-05T24:00:00Z'"},
                      Misuse{"SinceWithoutTheZone",
                             "audit",
                             {"--since", "2026-01-05T08:00:00"},
                             std::string("--since") + kDateForms + "'2026-01-05T08:00:00'"},
                      Misuse{"SinceWithABlank",
                             "audit",
                             {"--since", "2026-01-05 08:00:00Z"},
                             std::string("--since") + kDateForms + "'2026-01-05 08:00:00Z'"},
                      Misuse{"UnknownFormat",
                             "audit",
                             {"--format", "xml"},
                             "--format is text, csv or json, not 'xml'"},
                      Misuse{"AuditOfAKind",
                             "audit",
                             {"logins"},
                             "too many arguments for audit (see tobri-admin --help)"},
                      Misuse{"PruneWithoutADate",
                             "prune-audit",
                             {},
                             "prune-audit needs --before <date> (see tobri-admin --help)"},
                      Misuse{"PruneBeforeAWord",
                             "prune-audit",
                             {"--before", "yesterday"},
                             std::string("--before") + kDateForms + "'yesterday'"},
                      Misuse{"PruneBeforeAnEmptyDate",
                             "prune-audit",
                             {"--before="},
                             std::string("--before") + kDateForms + "''"},
                      Misuse{"PolicyWithoutAnOption",
                             "set-policy",
                             {},
                             "set-policy needs --throttle, --refusals or --window (see "
                             "tobri-admin --help)"},
                      Misuse{"ThrottleNeitherOnNorOff",
                             "set-policy",
                             {"--throttle", "yes"},
                             "--throttle is on or off, not 'yes'"},
                      Misuse{"NoRefusals",
                             "set-policy",
                             {"--refusals", "0"},
                             "--refusals takes a whole number from 1 to 1000000"},
                      Misuse{"NegativeRefusals",
                             "set-policy",
                             {"--refusals", "-3"},
                             "--refusals takes a whole number from 1 to 1000000"},
                      Misuse{"RefusalsNotWhole",
                             "set-policy",
                             {"--refusals", "2.5"},
                             "--refusals takes a whole number from 1 to 1000000"},
                      Misuse{"NoWindow",
                             "set-policy",
                             {"--window", "0"},
                             "--window takes a whole number from 1 to 525600"},
                      Misuse{"WindowOverAYear",
                             "set-policy",
                             {"--window", "525601"},
                             "--window takes a whole number from 1 to 525600"},
                      // Nothing is set when any value is refused, however many are good.
                      Misuse{"OneBadValueAmongGoodOnes",
                             "set-policy",
                             {"--throttle", "off", "--refusals", "3", "--window", "x"},
                             "--window takes a whole number from 1 to 525600"},
                      Misuse{"WindowInSeconds",
                             "set-policy",
                             {"--seconds", "60"},
                             "unknown option --seconds for set-policy"}),
    test_support::RowName);

// The change stands when the trail refuses its entry, and the command says both.
TEST(TrailNotWrittenTest, SaysTheChangeWasSavedAndEndsWithAnError) {
  testing::TempDirectory directory;
  kev55::testing::CacheFolderScope cache(directory.Path() / "cache");
  // A server, because the test changes the audit table with SQL over a connection of its own.
  StorePlace place(Engine::Server, directory.Path());
  if (!place.Ready()) return;
  // PostgreSQL checks the rows already present when a constraint is added. The store is therefore
  // made here and not with the tool, whose create would leave an admin write entry that breaks the
  // constraint.
  ASSERT_TRUE(place.Create().Ok());
  // A constraint that the store's check of its tables does not look at, and that no entry of the
  // tool meets.
  kev55::testing::OtherProgram(place).Run(
      "ALTER TABLE audit ADD CONSTRAINT no_admin_writes CHECK (event <> 'admin write')");

  const testing::RunResult result =
      RunAdmin(OnStore("add-application", place, {"NOMINA"}), "", directory.Path());
  // The command ends with 1 and prints nothing on standard output although the application was
  // added, so a caller must read the message to know that repeating the command is not the answer.
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err, StartsWith("tobri-admin: the change was saved, but the audit trail could "
                                     "not be written: "));
  // The listing proves the first half of the message: the application is there, so the failed
  // entry did not undo the change.
  const testing::RunResult listed =
      RunAdmin(OnStore("list", place, {"applications"}), "", directory.Path());
  EXPECT_EQ(listed.out, "code\tversion\nNOMINA\t\n");
}

// The help is asked for without a store. Its sentence about 10 refusals in 15 minutes states the
// same defaults as the first step of SetPolicyTest, where 15 minutes are 900 seconds, so a new
// default must be changed in both places.
TEST(TrailHelpTest, DescribesTheTrailAndTheThrottle) {
  testing::TempDirectory directory;
  const testing::RunResult overview = RunAdmin({"--help"}, "", directory.Path());
  EXPECT_EQ(overview.exit_code, 0);
  for (const char* said :
       {"  audit             show the audit trail of logins and changes\n",
        "  prune-audit       remove the audit trail's entries older than a "
        "date\n",
        "  set-policy        set the throttle of refused logins\n", "never a password or a hash",
        "after 10 for one user name within 15 minutes"}) {
    EXPECT_THAT(overview.out, HasSubstr(said));
  }
  // The help of one command is reached in two ways, with --help after the command and with help
  // before it; this is the first and set-policy below the second. The usage must open with both
  // forms of naming a store, by file and by server.
  const testing::RunResult audit = RunAdmin({"audit", "--help"}, "", directory.Path());
  EXPECT_THAT(
      audit.out,
      StartsWith(
          "Usage: tobri-admin audit <store> [--since DATE] [--user NAME] [--format text|csv|json]\n"
          "       tobri-admin audit --server '<connection string>' [--since DATE] "
          "[--user NAME] [--format text|csv|json]\n"));
  const testing::RunResult policy = RunAdmin({"help", "set-policy"}, "", directory.Path());
  EXPECT_THAT(policy.out, HasSubstr("1 second, doubling"));
  EXPECT_THAT(policy.out, HasSubstr("--server"));
}

}  // namespace
}  // namespace admin
