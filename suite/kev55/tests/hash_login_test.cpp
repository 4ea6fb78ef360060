#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sodium.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/read_only_files.h"
#include "platform/testing/table_rows.h"
#include "suite/kev55/tests/other_connection.h"
#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

using test_support::PrintTo;

using ::testing::ElementsAre;
using testing::kAdminPassword;
using ::testing::StartsWith;

constexpr char kOutOfBounds[] = "login refused: stored hash out of bounds";
constexpr char kRenewed[] = "password hash renewed at today's parameters";

// A hash of the password made by libsodium itself at the given cost, which the store's bounds may
// refuse.
std::string RealHash(const char* password, unsigned long long passes, std::size_t memory_bytes,
                     int algorithm) {
  // libsodium writes into a buffer of fixed size and ends the text with a zero byte. The string is
  // cut at the first zero below, so that no padding gets into the stored hash.
  std::string hash(crypto_pwhash_STRBYTES, '\0');
  EXPECT_EQ(crypto_pwhash_str_alg(hash.data(), password, std::strlen(password), passes,
                                  memory_bytes, algorithm),
            0);
  hash.resize(hash.find('\0'));
  return hash;
}

// A hash that claims the costs; its digest matches no password.
std::string Claiming(const std::string& costs) {
  return "$argon2id$v=19$" + costs +
         "$uVusjFxUBRc8cm1ke49vTg$/uNoKNXS/zQUe44O9wB2CMnoovxNQBGN8VNwVdFul4w";
}

// Joins each finding into one text, such as "clerk: below today's parameters", so that a whole
// list can be compared at once and in order.
std::vector<std::string> Reasons(const std::vector<HashFinding>& findings) {
  std::vector<std::string> reasons;
  for (const HashFinding& finding : findings)
    reasons.push_back(finding.user + ": " + finding.reason);
  return reasons;
}

// The hash is made by a function so that the costly hashing happens inside the test that needs it
// and not while the table of cases is built.
struct StoredHash {
  const char* name;
  std::function<std::string()> make;
  const char* reason;
};

class OutOfBoundsHashTest : public testing::SampleFileStoreTest,
                            public ::testing::WithParamInterface<StoredHash> {};

// The 8 KiB hash matches the password; the others would cost gigabytes or seconds to check.
TEST_P(OutOfBoundsHashTest, RefusesTheLoginWithoutUsingTheHash) {
  ASSERT_NO_FATAL_FAILURE(testing::SetStoredHash(file_, "admin", GetParam().make()));
  EXPECT_FALSE(store_->VerifyLogin("admin", kAdminPassword, "01", "ADM", "NOMINA"));
  std::vector<HashFinding> findings;
  ASSERT_TRUE(store_->ListHashFindings(findings).Ok());
  // The store is closed before its notes are compared, so a note given while it closes would count
  // as well. ElementsAre then demands exactly one note, which rules out a renewal beside the
  // refusal.
  store_.reset();
  EXPECT_THAT(notes_.Notes(), ElementsAre(kOutOfBounds));
  EXPECT_THAT(Reasons(findings), ElementsAre(std::string("admin: ") + GetParam().reason,
                                             "clerk: below today's parameters"));
}

// Each row is meant to fail for one reason. Argon2 counts m in KiB: m=4194304 is 4 GiB and exceeds
// the 1 GiB bound, while m=65536 is 64 MiB and passes, so that row fails on its 1000 passes. The
// Argon2i row uses 3 passes and 64 MiB, both within bounds, so only its algorithm is refused.
INSTANTIATE_TEST_SUITE_P(
    Hashes, OutOfBoundsHashTest,
    ::testing::Values(
        StoredHash{"EightKiBOfTheRightPassword",
                   [] {
                     return RealHash(kAdminPassword, crypto_pwhash_OPSLIMIT_MIN,
                                     crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13);
                   },
                   "out of bounds: memory outside 19 MiB to 1 GiB"},
        StoredHash{
            "Argon2iOfTheRightPassword",
            [] { return RealHash(kAdminPassword, 3, 64u << 20, crypto_pwhash_ALG_ARGON2I13); },
            "out of bounds: not an Argon2id hash of version 19 in the form the store "
            "writes"},
        StoredHash{"FourGiB", [] { return Claiming("m=4194304,t=2,p=1"); },
                   "out of bounds: memory outside 19 MiB to 1 GiB"},
        StoredHash{"AThousandPasses", [] { return Claiming("m=65536,t=1000,p=1"); },
                   "out of bounds: passes outside 1 to 10"},
        StoredHash{"ThePasswordInTheClear", [] { return std::string(kAdminPassword); },
                   "out of bounds: not an Argon2id hash of version 19 in the form the store "
                   "writes"}),
    test_support::RowName);

// Login keys changed past the store's checks, as another program might: the store reads their claim
// of their own cost before it uses them, and never salts a password at it.
struct StoredKeys {
  const char* name;
  const char* change;  // what the UPDATE of admin's login_keys row sets
  const char* reason;
};

class OutOfBoundsKeysTest : public testing::SampleFileStoreTest,
                            public ::testing::WithParamInterface<StoredKeys> {};

TEST_P(OutOfBoundsKeysTest, RefusesTheLoginWithoutUsingTheKeys) {
  testing::OtherProgram(testing::StorePlace(testing::Engine::File, directory_.Path()))
      .Save(std::string("UPDATE login_keys SET ") + GetParam().change +
            " WHERE user_name = 'admin'");
  EXPECT_FALSE(store_->VerifyLogin("admin", kAdminPassword, "01", "ADM", "NOMINA"));
  std::vector<HashFinding> findings;
  ASSERT_TRUE(store_->ListHashFindings(findings).Ok());
  store_.reset();
  EXPECT_THAT(notes_.Notes(), ElementsAre(kOutOfBounds));
  EXPECT_THAT(Reasons(findings), ElementsAre(std::string("admin: ") + GetParam().reason,
                                             "clerk: below today's parameters"));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, OutOfBoundsKeysTest,
    ::testing::Values(
        StoredKeys{"FourGiB", "memory_kib = 4194304",
                   "out of bounds: memory outside 19 MiB to 1 GiB"},
        StoredKeys{"MoreThanAnIntegerOfMemory", "memory_kib = 1 << 40",
                   "out of bounds: memory outside 19 MiB to 1 GiB"},
        StoredKeys{"AThousandPasses", "passes = 1000", "out of bounds: passes outside 1 to 10"},
        StoredKeys{"NegativePasses", "passes = -2", "out of bounds: passes outside 1 to 10"},
        StoredKeys{"OnePassBelow64MiB", "passes = 1",
                   "out of bounds: one pass needs at least 64 MiB"},
        StoredKeys{"ShortSalt", "salt = x'00112233'",
                   "out of bounds: login keys not in the form the store writes"},
        StoredKeys{"LongStoredKey", "stored_key = zeroblob(33)",
                   "out of bounds: login keys not in the form the store writes"},
        StoredKeys{"ShortServerKey", "server_key = substr(server_key, 1, 31)",
                   "out of bounds: login keys not in the form the store writes"}),
    test_support::RowName);

using KeylessUserTest = testing::SampleFileStoreTest;

TEST_F(KeylessUserTest, IsRefusedAndListed) {
  testing::OtherProgram(testing::StorePlace(testing::Engine::File, directory_.Path()))
      .Save("DELETE FROM login_keys WHERE user_name = 'admin'");
  EXPECT_FALSE(store_->VerifyLogin("admin", kAdminPassword, "01", "ADM", "NOMINA"));
  std::vector<HashFinding> findings;
  ASSERT_TRUE(store_->ListHashFindings(findings).Ok());
  store_.reset();
  EXPECT_THAT(notes_.Notes(), ElementsAre(kOutOfBounds));
  EXPECT_THAT(Reasons(findings),
              ElementsAre("admin: no login keys", "clerk: below today's parameters"));
}

using HashRenewalTest = testing::SampleFileStoreTest;

TEST_F(HashRenewalTest, AValidLoginBelowTodaysParametersStoresTheHashAgainAtTodays) {
  ASSERT_TRUE(store_->VerifyLogin("admin", kAdminPassword, "01", "ADM", "NOMINA"));
  // The clerk's hash is also below today's parameters, but this password is wrong. The single note
  // and the finding that remains for the clerk show that a refused login renews nothing.
  EXPECT_FALSE(store_->VerifyLogin("clerk", kAdminPassword, "01", "USR", "NOMINA"));
  store_.reset();
  EXPECT_THAT(notes_.Notes(), ElementsAre(kRenewed));

  store_ = testing::OpenOrFail(file_);
  ASSERT_TRUE(store_);
  std::vector<HashFinding> findings;
  ASSERT_TRUE(store_->ListHashFindings(findings).Ok());
  EXPECT_THAT(Reasons(findings), ElementsAre("clerk: below today's parameters"));
  // The renewed hash has to accept the right password and still refuse a wrong one; the findings
  // alone would not show that.
  EXPECT_TRUE(store_->VerifyLogin("admin", kAdminPassword, "01", "ADM", "NOMINA"));
  EXPECT_FALSE(store_->VerifyLogin("admin", "s3cret-adm", "01", "ADM", "NOMINA"));
}

struct Unwritable {
  const char* name;
  bool read_only;  // otherwise another program holds the store's write lock
  const char* note;
};

class UnwritableRenewalTest : public testing::SampleFileStoreTest,
                              public ::testing::WithParamInterface<Unwritable> {
 protected:
  test_support::ReadOnlyFiles read_only_;
};

TEST_P(UnwritableRenewalTest, LeavesTheLoginValidAndTheHashAsItWas) {
  if (GetParam().read_only) {
    store_.reset();
    if (std::string why = read_only_.Add(file_); !why.empty()) GTEST_SKIP() << why;
    store_ = testing::OpenOrFail(file_);
    ASSERT_TRUE(store_);
    store_->SetNotes(notes_.Taker());
  }
  std::optional<testing::OtherConnection> writer;
  if (!GetParam().read_only) writer.emplace(file_, testing::kWriteTransaction);
  EXPECT_TRUE(store_->VerifyLogin("admin", kAdminPassword, "01", "ADM", "NOMINA"));
  store_.reset();
  writer.reset();
  const std::vector<std::string> notes = notes_.Notes();
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_THAT(notes[0], StartsWith("audit trail not written: ")) << "nor is the login's trail";
  EXPECT_THAT(notes[1], StartsWith(GetParam().note));

  store_ = testing::OpenOrFail(file_);
  ASSERT_TRUE(store_);
  std::vector<HashFinding> findings;
  ASSERT_TRUE(store_->ListHashFindings(findings).Ok());
  EXPECT_THAT(Reasons(findings),
              ElementsAre("admin: below today's parameters", "clerk: below today's parameters"));
}

// These texts are compared as beginnings; the Locked one ends with a colon because the cause that
// follows is left open.
INSTANTIATE_TEST_SUITE_P(
    Stores, UnwritableRenewalTest,
    ::testing::Values(
        Unwritable{"Locked", false, "password hash not renewed: could not start the change: "},
        Unwritable{"ReadOnly", true, "password hash not renewed: the store is read-only"}),
    test_support::RowName);

}  // namespace
}  // namespace kev55
