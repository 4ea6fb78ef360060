// The audit trail and the throttle of refused logins, on both engines, on a clock of the test's
// own: no test sleeps for a delay.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/testing/table_rows.h"
#include "suite/kev55/store/login_proof.h"
#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

using std::chrono::seconds;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Far enough ahead that the sample store's own entries, written at today's time, come before it.
constexpr std::int64_t kNoon = 2097144000;  // 2036-06-15T12:00:00Z

// A clock that moves only when the test moves it or a wait passes, and keeps the waits asked of
// it.
class ManualClock {
 public:
  // Both lambdas hold a pointer to this object, so it must stay in place for as long as the store
  // may ask for the time or wait.
  StoreClock Clock() {
    return {[this] { return now_; },
            [this](seconds delay) {
              // The wait is noted and then passed at once, so whatever the store writes after a
              // delay carries the later time, just as after a real wait.
              waits_.push_back(delay);
              Pass(delay);
            }};
  }
  void Pass(seconds time) { now_ += time.count(); }
  // Taking the waits empties the list, so each check sees what was asked since the one before it.
  std::vector<seconds> TakeWaits() { return std::exchange(waits_, {}); }

 private:
  std::int64_t now_ = kNoon;
  std::vector<seconds> waits_;
};

// The buffer starts as zeros and its last byte is withheld from gethostname, so a name cut short
// still ends in a null. A failed call gives an empty name.
std::string HostName() {
  char host[256] = {};
  return gethostname(host, sizeof host - 1) == 0 ? host : "";
}

class TrailTest : public testing::SampleStoreTest {
 protected:
  // The base makes the sample store first, on its own clock; the test's clock takes over
  // afterwards. The check on store_ keeps a set-up that made no store from crashing here.
  void SetUp() override {
    testing::SampleStoreTest::SetUp();
    if (store_) store_->SetClock(clock_.Clock());
  }

  // Called without arguments it lists the whole trail. The status is checked with EXPECT because
  // GoogleTest's ASSERT macros cannot be used in a function that returns a value.
  std::vector<AuditEntry> Trail(std::string_view since = {}, std::string_view user = {}) const {
    std::vector<AuditEntry> entries;
    const Status status = store_->ListAudit(since, user, entries);
    EXPECT_TRUE(status.Ok()) << status.Error();
    return entries;
  }

  // The trail from the entry after the sample's own, each as "event user account detail".
  std::vector<std::string> Events() const {
    std::vector<std::string> lines;
    // The starting time is inclusive: entries written at kNoon itself, before the clock has moved,
    // are listed too.
    for (const AuditEntry& entry : Trail(TrailTime(kNoon))) {
      lines.push_back(entry.event + "|" + entry.user + "|" + entry.account + "|" + entry.detail);
    }
    return lines;
  }

  // Each login is for company 01 and application NOMINA. The fourth argument is USR for clerk and
  // ADM for any other name, unknown ones included. A refusal comes back as no value, which gives
  // false.
  bool LogIn(std::string_view user, std::string_view password) {
    return store_->VerifyLogin(user, password, "01", user == "clerk" ? "USR" : "ADM", "NOMINA")
        .has_value();
  }

  ManualClock clock_;
};

TEST_P(TrailTest, EachLoginIsWrittenWithWhereAndWhenAndNothingSecret) {
  ASSERT_TRUE(LogIn("admin", testing::kAdminPassword));
  ASSERT_FALSE(LogIn("clerk", testing::kAdminPassword));
  ASSERT_FALSE(LogIn("nobody", testing::kAdminPassword));
  // The clock has not moved, so the three entries share one time and are told apart by the order
  // in which they were written.
  const std::vector<AuditEntry> trail = Trail(TrailTime(kNoon));
  ASSERT_EQ(trail.size(), 3u);
  EXPECT_EQ(trail[0], (AuditEntry{"2036-06-15T12:00:00Z", "login accepted", "admin", "01", "NOMINA",
                                  HostName(), "admin", ""}));
  EXPECT_EQ(trail[1].event, "login refused");
  EXPECT_EQ(trail[2].event, "login refused") << "an unknown user is refused as a wrong password is";
  EXPECT_EQ(trail[2].user, "nobody");
  // This goes over the whole trail, the sample's own entries included. "$argon2" is how an encoded
  // Argon2 hash begins, so neither the password nor its hash may turn up in these fields.
  for (const AuditEntry& entry : Trail()) {
    for (const std::string& field : {entry.user, entry.account, entry.detail}) {
      EXPECT_EQ(field.find(testing::kAdminPassword), std::string::npos) << field;
      EXPECT_EQ(field.find("$argon2"), std::string::npos) << field;
    }
  }
}

TEST_P(TrailTest, SavesAndRegistrationsAreWrittenWithWhatChangedAndByWhom) {
  // The account set here is what the entries of the next three calls carry in their account field;
  // their user field stays empty, as no login is involved.
  store_->SetAccount("admin");
  // The first rule has neither restriction nor visibility, which the trail words as "removed"; the
  // second has "2" and "S", written together as "2S".
  const ControlRuleEntry rules[] = {{"", "", "?Boton1", "USR", "", ""},
                                    {"", "", "?Aceptar", "ADM", "2", "S"}};
  ASSERT_TRUE(store_->SaveDefinition("NOMINA", "Tobri:TreeApp", "0", rules).Ok());
  ASSERT_TRUE(store_->RegisterProcedure({"NOMINA", "Jorva:BrwARH", "Jorva_BrwARH", "TOBRI"}).Ok());
  // The same procedure in other letter case counts as already registered: the call succeeds but
  // adds no entry.
  ASSERT_TRUE(store_->RegisterProcedure({"NOMINA", "jorva:brwarh", "Jorva_BrwARH", "TOBRI"}).Ok());
  // The time is left empty, yet the entry is expected in a listing that starts at kNoon, so the
  // store has to stamp it. The account "root" given here must win over the "admin" set above.
  ASSERT_TRUE(store_
                  ->Record({{},
                            std::string(audit_event::kAdminWrite),
                            {},
                            {},
                            {},
                            {},
                            "root",
                            "grant clerk NOMINA Tobri:Frame 1,1,1,1"})
                  .Ok());
  EXPECT_THAT(
      Events(),
      ElementsAre("definition saved||admin|NOMINA Tobri:TreeApp flag 0; ?Boton1 USR "
                  "removed; ?Aceptar ADM 2S",
                  "procedure registered||admin|NOMINA Jorva:BrwARH as Jorva_BrwARH by TOBRI",
                  "admin write||root|grant clerk NOMINA Tobri:Frame 1,1,1,1"))
      << "a procedure already registered is not written again";
}

TEST_P(TrailTest, IsListedFromADateAndForOneUserAndPrunedBeforeADate) {
  ASSERT_TRUE(LogIn("admin", testing::kAdminPassword));
  // The first login falls at noon on the 15th and the next two at noon on the 16th. A bare date
  // sorts before any time of its day, so "2036-06-16" takes in both later entries.
  clock_.Pass(std::chrono::hours(24));
  ASSERT_TRUE(LogIn("clerk", testing::kClerkPassword));
  ASSERT_FALSE(LogIn("admin", "wrong"));
  EXPECT_EQ(Trail("2036-06-16").size(), 2u);
  EXPECT_EQ(Trail("2036-06-15", "admin").size(), 2u);
  EXPECT_EQ(Trail("2036-06-16", "clerk").size(), 1u);
  long long removed = 0;
  ASSERT_TRUE(store_->PruneAudit("2036-06-16", removed).Ok());
  // The sample's own entries are older than the date and go as well, so the exact number is not
  // fixed here.
  EXPECT_GE(removed, 1);
  EXPECT_THAT(Trail("", "admin").size(), 1u) << "only the later refusal is left";
  EXPECT_EQ(Trail().front().at, "2036-06-16T12:00:00Z");
}

// The throttle counts one name's refusals: from the policy's count on, each further login waits
// 1 second, doubling to at most 30, whoever the name belongs to; another name waits for nothing.
TEST_P(TrailTest, RefusalsPastThePolicysCountWaitLongerEachTime) {
  ASSERT_TRUE(store_->SetPolicy({true, 3, 900}).Ok());
  for (const char* user : {"admin", "nobody"}) {
    // With a count of 3, the first three of the nine refusals wait for nothing. The fourth to the
    // ninth wait 1, 2, 4, 8, 16 and 30 seconds, the last being 32 cut to the limit. One name's
    // waits add up to 61 seconds, well inside the window of 900, so no refusal drops out of the
    // count meanwhile.
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(LogIn(user, "wrong"));
    EXPECT_THAT(clock_.TakeWaits(), ElementsAre(seconds(1), seconds(2), seconds(4), seconds(8),
                                                seconds(16), seconds(30)))
        << user;
  }
  EXPECT_TRUE(LogIn("clerk", testing::kClerkPassword));
  EXPECT_THAT(clock_.TakeWaits(), IsEmpty());
  EXPECT_TRUE(LogIn("admin", testing::kAdminPassword));
  EXPECT_THAT(clock_.TakeWaits(), ElementsAre(seconds(30))) << "the right password waits too";
  EXPECT_FALSE(LogIn("admin", "wrong"));
  EXPECT_THAT(clock_.TakeWaits(), IsEmpty()) << "an accepted login starts the count again";
}

// The store's side of a login's two steps, taken one by one: a proof counts for the nonce it was
// made for, once, and not before the throttle's wait; each refusal is counted and written; an
// unknown name is asked a salt of its own, the same each time, at today's parameters.
TEST_P(TrailTest, AProofCountsOnceForItsOwnNonceAndNotBeforeTheWait) {
  // The client's nonce is the same throughout, so the server's nonce is what sets one proof apart
  // from another.
  const std::string client_nonce(kLoginNonceBytes, 'c');
  const auto begin = [&](std::string_view user) {
    EngineResult<LoginChallenge> asked = store_->BeginLogin(user, "01", "NOMINA", "ADM");
    EXPECT_TRUE(asked.Ok()) << asked.Error();
    return asked.Ok() ? asked.Value() : LoginChallenge{};
  };
  const auto salted = [](const LoginChallenge& asked) {
    return SaltPassword(testing::kAdminPassword, asked.salt, asked.parameters).value();
  };
  // The nonce handed to the store and the nonce the proof is made for are separate arguments, so
  // that a test can make them disagree.
  const auto finish = [&](std::string_view nonce, const LoginKey& key, std::string_view made_for) {
    const LoginKey proof = ClientProof(key, AuthMessage(client_nonce, made_for));
    return store_->FinishLogin(nonce, client_nonce, BytesOf(proof));
  };

  // Two logins of one user are open at once, each with its own server nonce. Refusing a proof on
  // the second must leave the first usable.
  const LoginChallenge first = begin("admin");
  const LoginChallenge second = begin("admin");
  const LoginKey key = salted(first);
  EngineResult<LoginDecision> other = finish(second.server_nonce, key, first.server_nonce);
  ASSERT_TRUE(other.Ok()) << other.Error();
  EXPECT_FALSE(other.Value().accepted) << "a proof made for another nonce";
  EngineResult<LoginDecision> decided = finish(first.server_nonce, key, first.server_nonce);
  ASSERT_TRUE(decided.Ok()) << decided.Error();
  ASSERT_TRUE(decided.Value().accepted);
  // The client checks the server in turn: the signature must match the same key and the same
  // message as the proof.
  EXPECT_TRUE(ServerSignatureMatches(key, AuthMessage(client_nonce, first.server_nonce),
                                     decided.Value().server_signature));
  // A used nonce is an error and not a refusal, so it adds no line to the trail checked at the
  // end.
  EXPECT_FALSE(finish(first.server_nonce, key, first.server_nonce).Ok()) << "a nonce used again";

  const LoginChallenge unknown = begin("nobody");
  // Salt length and hash parameters must look like a known user's, or the challenge itself would
  // tell which names exist.
  EXPECT_EQ(unknown.salt.size(), first.salt.size());
  EXPECT_EQ(unknown.parameters.memory_kib, ParametersOf(HashCost::Interactive).memory_kib);
  EXPECT_EQ(begin("nobody").salt, unknown.salt) << "the same name is asked the same salt";
  EXPECT_NE(begin("nadie").salt, unknown.salt);

  ASSERT_TRUE(store_->SetPolicy({true, 1, 900}).Ok());
  // The proof is made for an empty nonce and so cannot match. The accepted login above restarted
  // the count, which makes this the one refusal that the policy's count of 1 needs.
  EXPECT_FALSE(finish(begin("admin").server_nonce, key, "").Value().accepted);
  const LoginChallenge throttled = begin("admin");
  // BeginLogin hands back the wait instead of passing it, so the clock stands still and the proof
  // sent next comes too early.
  EXPECT_EQ(throttled.wait, seconds(1));
  EXPECT_FALSE(
      finish(throttled.server_nonce, salted(throttled), throttled.server_nonce).Value().accepted)
      << "the right proof before the wait";
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"login refused|admin||", "login accepted|admin|admin|",
                                      "login refused|admin||", "login refused|admin||"}));
}

TEST_P(TrailTest, RefusalsOutsideTheWindowAndAThrottleSwitchedOffWaitForNothing) {
  ASSERT_TRUE(store_->SetPolicy({true, 2, 60}).Ok());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(LogIn("admin", "wrong"));
  // With a count of 2, the third refusal is the first to wait.
  EXPECT_THAT(clock_.TakeWaits(), ElementsAre(seconds(1)));
  clock_.Pass(seconds(61));
  EXPECT_FALSE(LogIn("admin", "wrong"));
  EXPECT_THAT(clock_.TakeWaits(), IsEmpty()) << "the window has passed";
  // The refusal just above already counts as one, so the second and third of these reach the
  // policy's count and wait.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(LogIn("admin", "wrong"));
  EXPECT_FALSE(clock_.TakeWaits().empty());
  ASSERT_TRUE(store_->SetPolicy({false, 2, 60}).Ok());
  EXPECT_FALSE(LogIn("admin", "wrong"));
  EXPECT_THAT(clock_.TakeWaits(), IsEmpty());
  ThrottlePolicy policy;
  ASSERT_TRUE(store_->ReadPolicy(policy).Ok());
  EXPECT_EQ(policy, (ThrottlePolicy{false, 2, 60}));
}

// A refusal that has left the window goes as the next one of its name is counted, on the clock of
// the store that counts it: the table holds no more than a window's refusals of each name.
TEST_P(TrailTest, RefusalsOutsideTheWindowGoAsTheNextIsCounted) {
  ASSERT_TRUE(store_->SetPolicy({true, 5, 60}).Ok());
  // Counts the rows straight in the database, through a second connection. A wrong number is
  // turned into an SQL error: the file engine fails on json() of text that is not JSON, the other
  // on RAISE.
  const auto expect_kept = [&](int count) {
    const std::string kept = "(SELECT count(*) FROM refused_logins) = " + std::to_string(count);
    testing::OtherProgram(*place_).Run(
        GetParam() == testing::Engine::File
            ? "SELECT CASE WHEN " + kept + " THEN 1 ELSE json('not kept') END"
            : "DO $$ BEGIN IF NOT " + kept + " THEN RAISE 'not kept'; END IF; END $$");
  };
  // Three refusals stay below the count of 5, so nothing waits and the clock moves only by the 61
  // seconds passed below.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(LogIn("admin", "wrong"));
  EXPECT_FALSE(LogIn("clerk", "wrong"));
  ASSERT_NO_FATAL_FAILURE(expect_kept(4));
  clock_.Pass(seconds(61));
  // Counting this refusal drops admin's three old ones and adds one. Clerk's old row stays, which
  // makes two.
  EXPECT_FALSE(LogIn("admin", "wrong"));
  ASSERT_NO_FATAL_FAILURE(expect_kept(2))
      << "admin's last refusal, and clerk's, not yet counted again";
}

// A count of zero and a window of zero are both refused, and reading the policy back shows that
// neither attempt changed a field.
TEST_P(TrailTest, APolicyOutOfRangeIsRefusedAndTheDefaultsStand) {
  EXPECT_FALSE(store_->SetPolicy({true, 0, 60}).Ok());
  EXPECT_FALSE(store_->SetPolicy({true, 5, 0}).Ok());
  ThrottlePolicy policy;
  ASSERT_TRUE(store_->ReadPolicy(policy).Ok());
  EXPECT_EQ(policy, (ThrottlePolicy{true, 10, 900}));
}

INSTANTIATE_TEST_SUITE_P(Engines, TrailTest, testing::kEveryWay, testing::EngineName);

}  // namespace

// GoogleTest finds PrintTo by argument-dependent lookup, so it stands in kev55 and not in the
// unnamed namespace. A failed comparison then shows the entry's fields instead of raw bytes.
void PrintTo(const AuditEntry& entry, std::ostream* out) {
  *out << entry.at << "|" << entry.event << "|" << entry.user << "|" << entry.company << "|"
       << entry.application << "|" << entry.host << "|" << entry.account << "|" << entry.detail;
}

}  // namespace kev55
