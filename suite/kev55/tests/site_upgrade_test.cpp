// A store of format 3 on a server, as the program of that format made and left it, upgraded to
// format 4 by an administrator: its users' hashes converted into login keys by the program as it
// reads them, in the one transaction that makes the site's tables, functions and rights, so that
// its users log in through the functions with the passwords they had.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sodium.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/testing/test_server.h"
#include "suite/kev55/server/schema.h"
#include "suite/kev55/store/password_hash.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/tests/site_session.h"
#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

using test_support::SiteRole;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::SiteSession;
using testing::SqlAnswer;

constexpr char kAnaPassword[] = "ana clave";
constexpr char kBetoPassword[] = "beto clave";

// A hash of beto's password at 8 KiB, which the bounds refuse.
std::string EightKiBHash() {
  // libsodium writes the hash as text and fills the rest of the buffer with zeros, so the string
  // is made at full length and then cut at the first zero; uncut, the zeros would count as part of
  // the hash.
  std::string hash(crypto_pwhash_STRBYTES, '\0');
  // sizeof counts the closing zero, so one is taken off and just the ten characters of the
  // password are hashed. The smallest memory limit is 8192 bytes, which the hash's text gives as
  // m=8.
  EXPECT_EQ(crypto_pwhash_str_alg(hash.data(), kBetoPassword, sizeof kBetoPassword - 1,
                                  crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN,
                                  crypto_pwhash_ALG_ARGON2ID13),
            0);
  hash.resize(hash.find('\0'));
  return hash;
}

class SiteUpgradeTest : public ::testing::Test {
 protected:
  // The store of format 3: ana, whose hash is inside the bounds, and beto, whose hash is not, each
  // allowed into company 01 with a grant.
  void SetUp() override {
    place_.emplace(testing::Engine::Server, directory_.Path());
    // A place that is not ready has either skipped the test itself, and then SetUp just returns,
    // or it is a failure. In both cases superuser_ stays empty and must not be used.
    if (!place_->Ready()) {
      if (!IsSkipped()) FAIL() << "no test server";
      return;
    }
    superuser_.emplace(place_->ConnectionString());
    // TestOnly makes a hash below today's parameters yet inside the bounds, so ana's hash is
    // converted and still shows up as a finding.
    const std::optional<std::string> ana = HashPassword(kAnaPassword, HashCost::TestOnly);
    ASSERT_TRUE(ana);
    // Save wraps the script in one transaction and the temporary connection closes at the end of
    // the statement, so the old tables are committed before the superuser's session adds the
    // users.
    testing::OtherProgram(*place_).Save(
        server_schema::FirstFormatScript() +
        "INSERT INTO companies (code, name, nit) VALUES ('01', 'Vestana Demo S.A.', '9');"
        "INSERT INTO applications (code, version) VALUES ('NOMINA', '1.0 Demo')");
    for (const auto& [name, hash] : {std::pair<const char*, std::string>{"ana", *ana},
                                     std::pair<const char*, std::string>{"beto", EightKiBHash()}}) {
      const SqlAnswer added = Superuser().Run(
          "INSERT INTO users (name, password_hash, user_group) VALUES ($1, $2, 'ADM')",
          {name, hash});
      ASSERT_TRUE(added.Ok()) << added.error;
      ASSERT_TRUE(Superuser().Run("INSERT INTO user_companies VALUES ($1, '01')", {name}).Ok());
      ASSERT_TRUE(Superuser()
                      .Run("INSERT INTO grants VALUES ($1, 'NOMINA', 'TOBRI:TREEAPP',"
                           " 'Tobri:TreeApp', 1, 0, 1, 0)",
                           {name})
                      .Ok());
    }
  }

  SiteSession& Superuser() { return *superuser_; }
  // The format the upgrade found, or its refusal.
  OpenStatus Upgrade(std::int32_t& found) {
    return SecurityStore::UpgradeOnServer(place_->ConnectionString(), found);
  }
  // Read over the superuser's own connection, which sees what other sessions have committed and
  // nothing of an upgrade that was rolled back.
  std::string Format() { return Superuser().One("SELECT version FROM store_format"); }

  // Members are destroyed in reverse order: the superuser's session closes first, then the place
  // on the server goes, then the folder.
  testing::TempDirectory directory_;
  std::optional<testing::StorePlace> place_;
  std::optional<SiteSession> superuser_;
};

TEST_F(SiteUpgradeTest, AStoreOfFormat3IsUpgradedOnceAndItsUsersLogInThroughTheFunctions) {
  const OpenedStore before = place_->Open();
  ASSERT_FALSE(before.Ok());
  EXPECT_EQ(before.GetKind(), OpenFault::OtherFormat);
  EXPECT_THAT(before.Error(), HasSubstr("it is a security store of format 3, which an "
                                        "administrator brings to format 4 with tobri-admin "
                                        "upgrade"));
  EXPECT_EQ(Format(), "3") << "an opening upgrades nothing";
  std::int32_t found = 0;
  const OpenStatus upgraded = Upgrade(found);
  ASSERT_TRUE(upgraded.Ok()) << upgraded.Error();
  EXPECT_EQ(found, 3);
  ASSERT_TRUE(Upgrade(found).Ok());
  EXPECT_EQ(found, 4) << "a store of this format is left as it is";
  {
    OpenedStore opened = place_->Open();
    ASSERT_TRUE(opened.Ok()) << opened.Error();
    std::vector<HashFinding> findings;
    // Both users are listed: ana's finding comes from the parameters kept with her keys, as her
    // hash is gone, and beto's from the hash that was not converted.
    ASSERT_TRUE(opened.Value()->ListHashFindings(findings).Ok());
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].user + ": " + findings[0].reason, "ana: below today's parameters");
    EXPECT_EQ(findings[1].user + ": " + findings[1].reason,
              "beto: out of bounds: memory outside 19 MiB to 1 GiB");
  }
  EXPECT_EQ(Format(), "4");
  EXPECT_EQ(Superuser().One("SELECT password_hash FROM users WHERE name = 'ana'"), "")
      << "no hash is left to leave the store";
  EXPECT_THAT(Superuser().One("SELECT password_hash FROM users WHERE name = 'beto'"),
              ::testing::StartsWith("$argon2id$v=19$m=8,"))
      << "a hash out of bounds stays, for the administrator's check to say why";
  // string_agg joins the rows of the whole table, so this single entry also shows that beto has no
  // keys. 19456 KiB is 19 MiB, the lower bound named in beto's finding.
  EXPECT_EQ(Superuser().One("SELECT string_agg(user_name || ' ' || passes || ' ' || memory_kib,"
                            " ',') FROM login_keys"),
            "ana 2 19456");

  SiteSession workstation(place_->ConnectionStringAs(SiteRole::Workstation));
  // Hex turns the ticket's bytes into text for the parameter; the row that comes back is the grant
  // SetUp inserted, 1, 0, 1, 0.
  const std::string ticket = testing::TicketOf(workstation, "ana", kAnaPassword, "01", "ADM");
  const SqlAnswer grant = workstation.Run("SELECT * FROM grant_of($1, 'NOMINA', 'TOBRI:TREEAPP')",
                                          {testing::Hex(ticket)});
  ASSERT_TRUE(grant.Ok()) << grant.error;
  EXPECT_THAT(grant.rows, ElementsAre(ElementsAre("1", "0", "1", "0")));
  // The password proved here is beto's right one, so the refusal below is not that of a wrong
  // guess.
  const testing::BegunLogin begun =
      testing::BeginLogin(workstation, "beto", "01", "NOMINA", "ADM", "caja-3");
  const testing::LoginProof proof = testing::ProveLogin(kBetoPassword, begun);
  EXPECT_FALSE(
      testing::FinishLogin(workstation, begun.server_nonce, proof.client_nonce, proof.proof)
          .accepted)
      << "a user whose hash was out of bounds has no keys and is refused";

  OpenedStore reopened = place_->Open();
  ASSERT_TRUE(reopened.Ok()) << reopened.Error();
  // Waits asked of this clock return at once, so a refused login cannot slow the test.
  reopened.Value()->SetClock(testing::ClockThatDoesNotWait());
  EXPECT_TRUE(reopened.Value()->VerifyLogin("ana", kAnaPassword, "01", "ADM", "NOMINA"));
  EXPECT_FALSE(reopened.Value()->VerifyLogin("beto", kBetoPassword, "01", "ADM", "NOMINA"));
}

TEST_F(SiteUpgradeTest, AnUpgradeThatAnotherSessionHoldsUpIsRefusedAndLeavesTheStoreAsItWas) {
  std::int32_t found = 0;
  {
    SiteSession holder(place_->ConnectionString());
    // LOCK TABLE needs an open transaction. SHARE lets others read the table but blocks those who
    // write it, so the upgrade can still learn that the store is of format 3 and is held up when
    // it comes to change users.
    ASSERT_TRUE(holder.Run("BEGIN").Ok());
    ASSERT_TRUE(holder.Run("LOCK TABLE users IN SHARE MODE").Ok());
    const OpenStatus upgraded = Upgrade(found);
    ASSERT_FALSE(upgraded.Ok());
    EXPECT_EQ(upgraded.GetKind(), OpenFault::Locked);
    EXPECT_THAT(upgraded.Error(), HasSubstr("it is a security store of format 3 and needs an "
                                            "upgrade to format 4, which cannot be written: "));
    EXPECT_EQ(Format(), "3");
    // The new table must be gone along with the rest of the upgrade's transaction. The schema is
    // part of the condition because pg_class lists the tables of every schema in the database.
    EXPECT_EQ(Superuser().One("SELECT count(*) FROM pg_class WHERE relname = 'login_keys'"
                              " AND relnamespace = current_schema()::regnamespace"),
              "0");
  }
  // Leaving the block closed the holder's connection, so the server rolled back its transaction
  // and freed the lock.
  EXPECT_TRUE(Upgrade(found).Ok()) << "the upgrade is done once the other session is gone";
  EXPECT_EQ(Format(), "4");
}

TEST_F(SiteUpgradeTest, TheWorkstationsRoleCannotUpgradeAStore) {
  std::int32_t found = 0;
  // The upgrade is tried with the workstations' role, while the format is read by the superuser,
  // so the check does not depend on what that role may see.
  const OpenStatus upgraded =
      SecurityStore::UpgradeOnServer(place_->ConnectionStringAs(SiteRole::Workstation), found);
  EXPECT_FALSE(upgraded.Ok());
  EXPECT_EQ(Format(), "3");
}

}  // namespace
}  // namespace kev55
