/*
 * Checks how a stored password hash is read and judged by its text alone, without the password. A
 * string in the store's exact Argon2id form yields its three costs, and these place it out of
 * bounds, below today's parameters or current; a string in another form yields no costs and is out
 * of bounds. Two tables feed the judgement, one of malformed strings and one of well-formed
 * strings with varied costs. The single tests at the end tie those rules to the hashes the store
 * makes itself, so a change to the costs must keep both sides in step.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/testing/table_rows.h"
#include "suite/kev55/store/password_hash.h"
#include "suite/kev55/store/stored_hash.h"

namespace kev55 {
namespace {

using test_support::PrintTo;

// A salt of 16 bytes and a hash of 32, in standard base64 without padding, as libsodium writes
// them.
constexpr char kSalt[] = "uVusjFxUBRc8cm1ke49vTg";
// 43 characters carry 258 bits, which is 32 bytes and two spare bits; the salt's 22 carry 132,
// which is 16 bytes and four spare. The spare bits must be zero, and the stray bits row below
// depends on that.
constexpr char kDigest[] = "/uNoKNXS/zQUe44O9wB2CMnoovxNQBGN8VNwVdFul4w";

// Only the costs, salt and digest vary here. Rows that need another algorithm, another version or
// a missing field spell the whole string out.
std::string Hash(const std::string& costs, const std::string& salt = kSalt,
                 const std::string& digest = kDigest) {
  return "$argon2id$v=19$" + costs + "$" + salt + "$" + digest;
}

struct Unreadable {
  const char* name;
  std::string hash;
};

class UnreadableHashTest : public ::testing::TestWithParam<Unreadable> {};

// The reader and the judge must agree on what is malformed: no parameters from the one, and from
// the other the same single reason whatever the defect.
TEST_P(UnreadableHashTest, HasNoParametersAndIsOutOfBounds) {
  EXPECT_FALSE(ReadHashParameters(GetParam().hash));
  const HashJudgement judged = JudgeStoredHash(GetParam().hash);
  EXPECT_EQ(judged.standing, HashStanding::OutOfBounds);
  EXPECT_EQ(judged.reason,
            "out of bounds: not an Argon2id hash of version 19 in the form the store writes");
}

// Each row after the first two departs from the valid form in one way, so a failure names the rule
// that was lost. Sizes follow from the base64 lengths: 11 characters are 8 bytes, 22 are 16 and 44
// are 33. In the stray bits row the salt ends in "h" (33, binary 100001) in place of "g" (32,
// binary 100000), which sets one of the four spare bits while the 16 bytes stay the same.
INSTANTIATE_TEST_SUITE_P(
    Forms, UnreadableHashTest,
    ::testing::Values(
        Unreadable{"Empty", ""}, Unreadable{"PasswordInTheClear", "s3cret-Adm"},
        Unreadable{"Argon2i",
                   "$argon2i$v=19$m=65536,t=2,p=1$" + std::string(kSalt) + "$" + kDigest},
        Unreadable{"Version16",
                   "$argon2id$v=16$m=65536,t=2,p=1$" + std::string(kSalt) + "$" + kDigest},
        Unreadable{"NoVersion", "$argon2id$m=65536,t=2,p=1$" + std::string(kSalt) + "$" + kDigest},
        Unreadable{"CostsInAnotherOrder", Hash("t=2,m=65536,p=1")},
        Unreadable{"ExtraCost", Hash("m=65536,t=2,p=1,keyid=AAAA")},
        Unreadable{"TrailingComma", Hash("m=65536,t=2,p=1,")},
        Unreadable{"MissingCost", Hash("m=65536,t=2")},
        Unreadable{"SignedNumber", Hash("m=+65536,t=2,p=1")},
        Unreadable{"LeadingZero", Hash("m=065536,t=2,p=1")},
        Unreadable{"EmptyNumber", Hash("m=,t=2,p=1")},
        Unreadable{"NumberTooLargeToHold", Hash("m=99999999999,t=2,p=1")},
        Unreadable{"ExtraField", Hash("m=65536,t=2,p=1") + "$AAAA"},
        Unreadable{"NoHash", "$argon2id$v=19$m=65536,t=2,p=1$" + std::string(kSalt)},
        Unreadable{"PaddedSalt", Hash("m=65536,t=2,p=1", std::string(kSalt) + "==")},
        Unreadable{"UrlSafeAlphabet",
                   Hash("m=65536,t=2,p=1", kSalt, "_uNoKNXS-zQUe44O9wB2CMnoovxNQBGN8VNwVdFul4w")},
        Unreadable{"StrayBitsAfterTheSalt", Hash("m=65536,t=2,p=1", "uVusjFxUBRc8cm1ke49vTh")},
        Unreadable{"SaltOf8Bytes", Hash("m=65536,t=2,p=1", "AAAAAAAAAAA")},
        Unreadable{"SaltOf33Bytes", Hash("m=65536,t=2,p=1", std::string(44, 'A'))},
        Unreadable{"HashOf16Bytes", Hash("m=65536,t=2,p=1", kSalt, "AAAAAAAAAAAAAAAAAAAAAA")},
        Unreadable{"HashOf33Bytes", Hash("m=65536,t=2,p=1", kSalt, std::string(44, 'A'))},
        Unreadable{"TrailingLineEnd", Hash("m=65536,t=2,p=1") + "\n"}),
    test_support::RowName);

struct Judged {
  const char* name;
  const char* costs;
  HashStanding standing;
  const char* reason;
};

// Salt and digest are valid in each row, so the costs alone decide the outcome.
class StoredHashTest : public ::testing::TestWithParam<Judged> {};

TEST_P(StoredHashTest, IsJudgedByItsParameters) {
  const HashJudgement judged = JudgeStoredHash(Hash(GetParam().costs));
  EXPECT_EQ(judged.standing, GetParam().standing);
  EXPECT_EQ(judged.reason, GetParam().reason);
}

constexpr auto kOut = HashStanding::OutOfBounds;
constexpr auto kBelow = HashStanding::BelowToday;
constexpr auto kCurrent = HashStanding::Current;
// Argon2 counts m in KiB: 19 MiB is 19456, 64 MiB is 65536 and 1 GiB is 1048576. The reasons are
// compared word for word, so rewording one in the judge means changing it here too.
constexpr char kMemory[] = "out of bounds: memory outside 19 MiB to 1 GiB";
constexpr char kPasses[] = "out of bounds: passes outside 1 to 10";
constexpr char kOnePass[] = "out of bounds: one pass needs at least 64 MiB";
constexpr char kLanes[] = "out of bounds: parallelism other than 1";
constexpr char kBelowToday[] = "below today's parameters";

// Rows sit on both sides of each limit, such as m=19455 refused and m=19456 accepted with two
// passes. "EightKiB" breaks the one pass rule as well, which fixes that memory is reported first.
// In "LessMemoryMorePasses" 32768 times 4 equals today's 65536 times 2, yet it is below: extra
// passes do not make up for less memory.
INSTANTIATE_TEST_SUITE_P(
    Costs, StoredHashTest,
    ::testing::Values(Judged{"EightKiB", "m=8,t=1,p=1", kOut, kMemory},
                      Judged{"JustBelow19MiB", "m=19455,t=2,p=1", kOut, kMemory},
                      Judged{"FourGiB", "m=4194304,t=2,p=1", kOut, kMemory},
                      Judged{"JustAbove1GiB", "m=1048577,t=2,p=1", kOut, kMemory},
                      Judged{"NoPass", "m=65536,t=0,p=1", kOut, kPasses},
                      Judged{"ElevenPasses", "m=65536,t=11,p=1", kOut, kPasses},
                      Judged{"AThousandPasses", "m=65536,t=1000,p=1", kOut, kPasses},
                      Judged{"OnePassAt19MiB", "m=19456,t=1,p=1", kOut, kOnePass},
                      Judged{"OnePassJustBelow64MiB", "m=65535,t=1,p=1", kOut, kOnePass},
                      Judged{"NoLane", "m=65536,t=2,p=0", kOut, kLanes},
                      Judged{"TwoLanes", "m=65536,t=2,p=2", kOut, kLanes},
                      Judged{"TheTestCost", "m=19456,t=2,p=1", kBelow, kBelowToday},
                      Judged{"OnePassAt64MiB", "m=65536,t=1,p=1", kBelow, kBelowToday},
                      Judged{"LessMemoryMorePasses", "m=32768,t=4,p=1", kBelow, kBelowToday},
                      Judged{"Today", "m=65536,t=2,p=1", kCurrent, ""},
                      Judged{"AboveToday", "m=131072,t=3,p=1", kCurrent, ""},
                      Judged{"TheMostTheBoundsAllow", "m=1048576,t=10,p=1", kCurrent, ""}),
    test_support::RowName);

TEST(StoredHash, ReadsTheParametersOfAHashInTheStoresForm) {
  EXPECT_EQ(ReadHashParameters(Hash("m=65536,t=2,p=1")), (HashParameters{65536, 2, 1}));
  // The 43 letters replace the salt, not the digest, and make 32 bytes: the longest salt the tests
  // accept, one byte short of the refused row above.
  EXPECT_EQ(ReadHashParameters(Hash("m=19456,t=10,p=1", std::string(43, 'A'))),
            (HashParameters{19456, 10, 1}));
}

TEST(StoredHash, NewHashesAreMadeAtTheParametersOfTheirCost) {
  for (const HashCost cost : {HashCost::Interactive, HashCost::TestOnly}) {
    const std::optional<std::string> hash = HashPassword("clave", cost);
    ASSERT_TRUE(hash);
    EXPECT_EQ(ReadHashParameters(*hash), ParametersOf(cost));
    EXPECT_TRUE(PasswordMatches(*hash, "clave"));
  }
  // The loop compares new hashes with ParametersOf itself, so only these literal numbers catch a
  // change to its values.
  EXPECT_EQ(ParametersOf(HashCost::Interactive), (HashParameters{65536, 2, 1}));
  EXPECT_EQ(ParametersOf(HashCost::TestOnly), (HashParameters{19456, 2, 1}));
  EXPECT_EQ(JudgeStoredHash(*HashPassword("clave", HashCost::TestOnly)).standing, kBelow);
}

// Argon2's work depends on its parameters, so equal costs make checking a password against the
// decoy as slow as against a newly made hash. Raising the interactive cost without renewing the
// decoy fails here.
TEST(StoredHash, TheDecoyIsAtTodaysParameters) {
  EXPECT_EQ(JudgeStoredHash(DecoyHash()).standing, kCurrent);
  EXPECT_EQ(ReadHashParameters(DecoyHash()), ParametersOf(HashCost::Interactive));
}

}  // namespace
}  // namespace kev55
