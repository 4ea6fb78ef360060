#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "suite/admin/tests/tool_runner.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/tests/store_fixture.h"

namespace admin {
namespace {

using kev55::testing::Engine;
using kev55::testing::kAdminPassword;
using kev55::testing::kClerkPassword;
using ::testing::HasSubstr;
using testing::ListEverything;
using testing::RunAdmin;
using testing::StorePlace;
using testing::StoreWords;

// What the copy of the sample store (with one catalogued procedure) prints.
constexpr char kSampleCopied[] =
    "table\trows\n"
    "applications\t1\n"
    "companies\t2\n"
    "users\t2\n"
    "audit\t2\n"
    "control_rules\t1\n"
    "grants\t2\n"
    "login_keys\t2\n"
    "policy\t0\n"
    "procedure_rules\t1\n"
    "procedures\t1\n"
    "refused_logins\t0\n"
    "user_companies\t2\n";

// The test's stores: each place in a folder of its own, so that file places do not meet.
class CopyTest : public ::testing::Test {
 protected:
  // A new place; not Ready (the test then returns) when the test server is missing.
  StorePlace& Place(Engine engine) {
    const std::filesystem::path folder = directory_.Path() / std::to_string(places_.size());
    std::filesystem::create_directory(folder);
    return places_.emplace_back(engine, folder);
  }

  // The sample store, one catalogued procedure beside it, made at the place.
  void FillSample(const StorePlace& place) {
    kev55::OpenedStore created = place.Create();
    ASSERT_TRUE(created.Ok()) << created.Error();
    ASSERT_NO_FATAL_FAILURE(kev55::testing::FillSample(*created.Value()));
    ASSERT_TRUE(created.Value()
                    ->RegisterProcedure({"NOMINA", "Tobri:TreeApp", "Tobri_TreeApp", "TOBRI"})
                    .Ok());
  }

  testing::RunResult Copy(const StorePlace& from, const StorePlace& to) {
    std::vector<std::string> words{"copy"};
    for (std::string& word : StoreWords(from, "--from-server")) words.push_back(std::move(word));
    for (std::string& word : StoreWords(to, "--to-server")) words.push_back(std::move(word));
    return RunAdmin(words, "", directory_.Path());
  }

  // The sample's users log in to the store at the place with their passwords, and no one else.
  void ExpectSampleLogins(const StorePlace& place) {
    kev55::OpenedStore opened = place.Open();
    ASSERT_TRUE(opened.Ok()) << opened.Error();
    kev55::SecurityStore& store = *opened.Value();
    const auto admin = store.VerifyLogin("admin", kAdminPassword, "01", "ADM", "NOMINA");
    ASSERT_TRUE(admin);
    EXPECT_EQ(admin->company_name, "Vestana Demo S.A.");
    EXPECT_EQ(admin->timer, 500);
    EXPECT_EQ(admin->version, "1.0 Demo");
    EXPECT_TRUE(store.VerifyLogin("clerk", kClerkPassword, "01", "USR", "NOMINA"));
    EXPECT_FALSE(store.VerifyLogin("clerk", kAdminPassword, "01", "USR", "NOMINA"));
    EXPECT_EQ(store.Grant("admin", "NOMINA", "Tobri:Frame"), (kev55::Rights{1, 2, 3, 4}));
  }

  testing::TempDirectory directory_;
  kev55::testing::CacheFolderScope cache_{directory_.Path() / "cache"};
  std::list<StorePlace> places_;
};

TEST_F(CopyTest, AStoreCopiedToAServerAndBackListsAndLogsInAsTheFirst) {
  StorePlace& first = Place(Engine::File);
  StorePlace& server = Place(Engine::Server);
  StorePlace& back = Place(Engine::File);
  if (!server.Ready()) return;
  ASSERT_NO_FATAL_FAILURE(FillSample(first));
  const std::string listed = ListEverything(first, directory_.Path());
  ASSERT_NE(listed, "");

  // The second copy moves the first one's entry in the trail too.
  std::string copied_again = kSampleCopied;
  copied_again.replace(copied_again.find("audit\t2\n"), 8, "audit\t3\n");
  for (const auto& [from, to, copied] : {std::tuple(&first, &server, std::string(kSampleCopied)),
                                         std::tuple(&server, &back, copied_again)}) {
    const testing::RunResult result = Copy(*from, *to);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, copied);
  }
  EXPECT_EQ(ListEverything(server, directory_.Path()), listed);
  EXPECT_EQ(ListEverything(back, directory_.Path()), listed);
  // The hashes moved as they were, at the sample's cost: none was made again on the way (a login
  // would make them again at today's).
  const testing::RunResult checked =
      RunAdmin({"check", back.File().string()}, "", directory_.Path());
  EXPECT_EQ(checked.out,
            "user\treason\nadmin\tbelow today's parameters\nclerk\tbelow today's parameters\n");
  ASSERT_NO_FATAL_FAILURE(ExpectSampleLogins(server));
  ASSERT_NO_FATAL_FAILURE(ExpectSampleLogins(back));
}

class CopyBetweenEnginesTest : public CopyTest,
                               public ::testing::WithParamInterface<std::tuple<Engine, Engine>> {};

TEST_P(CopyBetweenEnginesTest, GivesAStoreThatListsAndLogsInAsTheSource) {
  const auto [from_engine, to_engine] = GetParam();
  StorePlace& from = Place(from_engine);
  StorePlace& to = Place(to_engine);
  if (!from.Ready() || !to.Ready()) return;
  ASSERT_NO_FATAL_FAILURE(FillSample(from));

  const testing::RunResult result = Copy(from, to);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, kSampleCopied);
  EXPECT_EQ(ListEverything(to, directory_.Path()), ListEverything(from, directory_.Path()));
  ASSERT_NO_FATAL_FAILURE(ExpectSampleLogins(to));
}

std::string DirectionName(const ::testing::TestParamInfo<std::tuple<Engine, Engine>>& case_info) {
  const auto word = [](Engine engine) { return engine == Engine::File ? "File" : "Server"; };
  return std::string(word(std::get<0>(case_info.param))) + "To" +
         word(std::get<1>(case_info.param));
}

INSTANTIATE_TEST_SUITE_P(Engines, CopyBetweenEnginesTest,
                         ::testing::Combine(kev55::testing::kBothEngines,
                                            kev55::testing::kBothEngines),
                         DirectionName);

class CopyIntoEngineTest : public CopyTest, public ::testing::WithParamInterface<Engine> {};

TEST_P(CopyIntoEngineTest, IntoAnExistingStoreIsRefusedAndChangesNothing) {
  StorePlace& from = Place(Engine::File);
  StorePlace& to = Place(GetParam());
  if (!to.Ready()) return;
  ASSERT_NO_FATAL_FAILURE(FillSample(from));
  {
    kev55::OpenedStore created = to.Create();
    ASSERT_TRUE(created.Ok()) << created.Error();
    ASSERT_TRUE(created.Value()->AddApplication({"CONTAB", "2"}).Ok());
  }
  const std::string source = ListEverything(from, directory_.Path());
  const std::string destination = ListEverything(to, directory_.Path());

  const testing::RunResult result = Copy(from, to);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err,
              HasSubstr(GetParam() == Engine::File ? "it exists already"
                                                   : "its schema holds tables already"));
  EXPECT_EQ(ListEverything(to, directory_.Path()), destination);
  EXPECT_EQ(ListEverything(from, directory_.Path()), source);
}

// A row that the new store refuses (a company allowed to a user the source does not hold, which
// another program wrote past the references) fails the copy after every other table was written:
// nothing of it stays, and neither does the new store.
TEST_P(CopyIntoEngineTest, ThatFailsLeavesNoStoreBehind) {
  StorePlace& from = Place(Engine::File);
  StorePlace& to = Place(GetParam());
  if (!to.Ready()) return;
  ASSERT_NO_FATAL_FAILURE(FillSample(from));
  kev55::testing::OtherProgram(from).Save(
      "INSERT INTO user_companies (user_name, company) VALUES ('ghost', '01')");

  const testing::RunResult result = Copy(from, to);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err, HasSubstr(" was not made: could not copy a row of user_companies: "));
  if (GetParam() == Engine::File) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
      EXPECT_FALSE(std::filesystem::exists(to.File().string() + suffix)) << suffix;
    }
  } else {
    const testing::RunResult listed =
        RunAdmin(testing::OnStore("list", to, {"users"}), "", directory_.Path());
    EXPECT_THAT(listed.err, HasSubstr("its schema holds no security store"));
  }
  // The place can take the store once the reason is gone.
  kev55::testing::OtherProgram(from).Save("DELETE FROM user_companies WHERE user_name = 'ghost'");
  const testing::RunResult again = Copy(from, to);
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(again.out, kSampleCopied);
}

INSTANTIATE_TEST_SUITE_P(Engines, CopyIntoEngineTest, kev55::testing::kBothEngines,
                         kev55::testing::EngineName);

}  // namespace
}  // namespace admin
