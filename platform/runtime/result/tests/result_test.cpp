/*
 * Checks the two outcome types: a status that is done or failed with a reason and a kind, and a
 * result that holds a value or such a failure. The tests use both the plain Failure kinds and a
 * separate enumeration whose usual failure is Refused, to show that a caller's kinds and default
 * pass through unchanged. They also cover the implicit conversions that let a function return
 * either outcome directly, and moving a value out.
 */
#include "platform/runtime/result/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "platform/runtime/result/status.h"

namespace rt {
namespace {

// A caller's own kinds, whose failures are refusals unless told otherwise.
enum class Refusal { None, Refused, Busy, Failed };
using RefusalStatus = BasicStatus<Refusal, Refusal::Refused>;

TEST(StatusTest, DoneIsOkWithNoReasonAndNoKind) {
  const Status done = Status::Done();
  EXPECT_TRUE(done.Ok());
  EXPECT_EQ(done.Error(), "");
  EXPECT_EQ(done.GetKind(), Failure::None);
}

// Holds a finished status beside the reason and kind it must report, so each row shows the exact
// Failed call it tests.
struct FailedCase {
  const char* name;
  RefusalStatus status;
  const char* error;
  Refusal kind;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the
// object's raw bytes.
void PrintTo(const FailedCase& row, std::ostream* out) { *out << row.name; }

class FailedStatusTest : public ::testing::TestWithParam<FailedCase> {};

TEST_P(FailedStatusTest, IsNeverOkAndKeepsItsReasonAndKind) {
  const FailedCase& row = GetParam();
  EXPECT_FALSE(row.status.Ok());
  EXPECT_EQ(row.status.Error(), row.error);
  EXPECT_EQ(row.status.GetKind(), row.kind);
}

// GoogleTest builds test names from the names returned here, so they must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedStatusTest,
    ::testing::Values(FailedCase{"NamedKind",
                                 RefusalStatus::Failed("held by another", Refusal::Busy),
                                 "held by another", Refusal::Busy},
                      FailedCase{"NoKindIsTheUsualOne", RefusalStatus::Failed("no such user"),
                                 "no such user", Refusal::Refused},
                      // "No failure" is not a kind a failure can have: it becomes the usual one.
                      FailedCase{"TheNoneKindIsTheUsualOne",
                                 RefusalStatus::Failed("x", Refusal::None), "x", Refusal::Refused},
                      // A failure is told by its kind, not by its words.
                      FailedCase{"AnEmptyReasonIsStillAFailure",
                                 RefusalStatus::Failed("", Refusal::Failed), "", Refusal::Failed}),
    [](const ::testing::TestParamInfo<FailedCase>& row) { return row.param.name; });

// With no kind given, the template's default applies, which for Failure is Failed.
TEST(StatusTest, ThePlainStatusFailsWithItsOnlyKind) {
  const Status failed = Status::Failed("cannot write");
  EXPECT_FALSE(failed.Ok());
  EXPECT_EQ(failed.GetKind(), Failure::Failed);
}

// Both returns rely on Result's implicit constructors, one from a status and one from a value.
// Comparing with 0 also refuses negative odd numbers, whose remainder is -1.
Result<int> Half(int number) {
  if (number % 2 != 0) return Status::Failed(std::to_string(number) + " is odd");
  return number / 2;
}

TEST(ResultTest, HoldsTheValueOrTheFailure) {
  // 10 takes the value path and gives 5, with an empty error; 7 further down takes the failure
  // path.
  const Result<int> half = Half(10);
  ASSERT_TRUE(half.Ok());
  EXPECT_TRUE(static_cast<bool>(half));
  EXPECT_EQ(half.Value(), 5);
  EXPECT_TRUE(half.Outcome().Ok());
  EXPECT_EQ(half.Error(), "");

  const Result<int> odd = Half(7);
  EXPECT_FALSE(odd.Ok());
  EXPECT_FALSE(static_cast<bool>(odd));
  EXPECT_EQ(odd.Error(), "7 is odd");
  EXPECT_EQ(odd.GetKind(), Failure::Failed);
}

TEST(ResultTest, AMoveOnlyValueMovesOutWhole) {
  Result<std::unique_ptr<std::string>> made(std::make_unique<std::string>("store"));
  // Stops the test here on failure, because Value() on a failed result throws.
  ASSERT_TRUE(made.Ok());
  EXPECT_EQ(*made.Value(), "store");
  // std::move selects the overload that gives up the value; a unique_ptr cannot be copied out of
  // the result. Afterwards made still counts as Ok, but its pointer is null.
  std::unique_ptr<std::string> taken = std::move(made).Value();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, "store");
}

TEST(ResultTest, KeepsTheCallersKindsAndUsualFailure) {
  using Opened = Result<std::string, Refusal, Refusal::Refused>;
  // Failing is the status type with the same kinds and the same default, so what it makes converts
  // straight into the result. The second failure names no kind and comes out as Refused, although
  // Refusal also has a Failed.
  const Opened busy = Opened::Failing::Failed("locked", Refusal::Busy);
  EXPECT_FALSE(busy.Ok());
  EXPECT_EQ(busy.GetKind(), Refusal::Busy);
  EXPECT_EQ(busy.Error(), "locked");
  const Opened refused = Opened::Failing::Failed("not a store");
  EXPECT_EQ(refused.GetKind(), Refusal::Refused);
}

}  // namespace
}  // namespace rt
