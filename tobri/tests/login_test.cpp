// The login read from the command line: the step flag, the widths of the values, the copy into the
// general family, and the frame's title and wallpaper that follow from it.
#include <gtest/gtest.h>

#include "platform/testing/table_rows.h"
#include "tobri/shell/libraries.h"
#include "tobri/tests/program_fixture.h"

namespace tobri::testing {
namespace {

using test_support::PrintTo;

struct StepCase {
  const char* name;
  std::vector<std::string> arguments;
  bool opens;
  // Without a company the validation itself refuses, with its message.
  ProgramFixture::Messages messages = ProgramFixture::Messages::Unexpected;
};

class StepFlagTest : public ::testing::TestWithParam<StepCase> {};

// The frame and the tree window open together or not at all, and the trace must hold exactly one
// line for the outcome the row expects. Finish serves both outcomes, as it closes a frame only
// when it finds one.
TEST_P(StepFlagTest, OnlyAFirstCharacterOneLetsTheFrameOpen) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(GetParam().arguments, GetParam().messages);
  EXPECT_EQ(program.FindWindow("Tobri:Frame").has_value(), GetParam().opens);
  EXPECT_EQ(program.FindWindow("Tobri:TreeApp").has_value(), GetParam().opens);
  EXPECT_EQ(
      Matching(fixture.TraceWords(), GetParam().opens ? "login accepted" : "login refused").size(),
      1u);
  EXPECT_EQ(fixture.Finish(), 0);
}

// Only the first character counts: "12" opens as "1" does, while "01" begins with a zero and " 1"
// with a blank, so both are refused. The last row passes two values only, so it lacks the company
// as well as the flag, and a message box is allowed there.
INSTANTIATE_TEST_SUITE_P(
    Flags, StepFlagTest,
    ::testing::Values(StepCase{"One", Login("admin", "admin", "1"), true},
                      StepCase{"TwelveKeepsItsFirstCharacter", Login("admin", "admin", "12"), true},
                      StepCase{"ZeroOne", Login("admin", "admin", "01"), false},
                      StepCase{"BlankOne", Login("admin", "admin", " 1"), false},
                      StepCase{"Blank", Login("admin", "admin", ""), false},
                      StepCase{"MissingWithTheRestOfTheLogin",
                               {"admin", "admin"},
                               false,
                               ProgramFixture::Messages::Allowed}),
    test_support::RowName);

// A wrong password leaves the user read from the command line in the kev family, with the step at
// "0", but nothing reaches the glo family. No thread may have started either.
TEST(Login, ARefusedLoginLeavesTheGeneralFamilyAndStartsNoWindow) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(Login("admin", "wrong"), ProgramFixture::Messages::Allowed);
  EXPECT_FALSE(program.FindWindow("Tobri:Frame"));
  EXPECT_EQ(kev::USUARIO.View(), "admin");
  EXPECT_EQ(kev::PASO.Raw(), "0");
  EXPECT_TRUE(glo::USUARIO.IsEmpty());
  EXPECT_TRUE(glo::PASSWORD.IsEmpty());
  EXPECT_TRUE(glo::COMPANIA.IsEmpty());
  const auto messages = program.Display().Messages();
  ASSERT_EQ(messages.size(), 1u) << "one clear message";
  EXPECT_EQ(Matching(fixture.TraceWords(), "thread start").size(), 0u);
  EXPECT_EQ(fixture.Finish(), 0);
}

// The empty password makes AddUser take the name, so the login's password matches, but the empty
// list of procedures leaves this user without a grant for Tobri:Frame. The refusal therefore comes
// after the copy into the glo family, and without a message box, which would fail the test here.
TEST(Login, ALoginRefusedOnlyByTheProcedureCheckIsAlreadyCopied) {
  ProgramFixture fixture;
  fixture.MakeStore(DemoStoreWithUser{{.name = "nobody", .group = "USR"}, {}});
  auto& program = fixture.Start(Login("nobody", "nobody", "1", "USR"));
  EXPECT_FALSE(program.FindWindow("Tobri:Frame"));
  EXPECT_EQ(glo::USUARIO.View(), "nobody");
  EXPECT_EQ(glo::EMPRESA.View(), "Vestana Demo S.A.");
  EXPECT_EQ(kev::PROCESO.Get(), "Tobri:Frame");
  EXPECT_EQ(fixture.Finish(), 0);
}

// The store holds only the cut values, so this login succeeds only if the cut comes before the
// check: the user goes from 40 to 30 characters, the password from 320 to 300 and the company from
// 22 to 20.
TEST(Login, ValuesAreCutToTheirWidthsBeforeTheyAreCheckedCopiedAndShown) {
  const std::string user(40, 'u');
  const std::string password(320, 'p');
  ProgramFixture fixture;
  fixture.MakeStore([&](kev55::SecurityStore& store) {
    ASSERT_TRUE(store.AddApplication({"NOMINAXX", ""}).Ok());
    ASSERT_TRUE(store.AddCompany({"01234567890123456789", "Cia", "1", "", ""}).Ok());
    ProgramFixture::AddUser(store, {.name = user.substr(0, 30), .group = "AB", .title_style = "N"},
                            password.substr(0, 300), "01234567890123456789");
    ASSERT_TRUE(store.SetGrant(user.substr(0, 30), "NOMINAXX", "Tobri:Frame", {1, 0, 0, 0}).Ok());
  });
  auto& program = fixture.Start({user, password, "1", "AB", "0123456789012345678901", "NOMINAXX"});
  EXPECT_EQ(kev::USUARIO.View(), user.substr(0, 30));
  EXPECT_EQ(kev::PASSWORD.View(), password.substr(0, 300));
  // Raw shows the fixed widths: the group is filled with blanks to 4 characters and the
  // application to 12. The copies in the glo family keep those blanks.
  EXPECT_EQ(kev::GRUPO.Raw(), "AB  ");
  EXPECT_EQ(kev::COMPANIA.View(), "01234567890123456789");
  EXPECT_EQ(kev::APLICACION.Raw(), "NOMINAXX    ");
  EXPECT_EQ(glo::USUARIO.View(), user.substr(0, 30));
  EXPECT_EQ(glo::PASSWORD.View(), password.substr(0, 300));
  EXPECT_EQ(glo::GRUPO.View(), "AB  ");
  EXPECT_EQ(glo::APLICACION.View(), "NOMINAXX    ");
  EXPECT_EQ(program.Snapshot(fixture.Window("Tobri:Frame"))->caption,
            "Vestana " + user.substr(0, 30) + " Cia 1");
  EXPECT_EQ(fixture.Finish(), 0);
}

TEST(Login, ThePasswordIsOverwrittenInTheProgramsArguments) {
  ProgramFixture fixture;
  fixture.MakeStore();
  fixture.Start(kAdmin);
  // Argument 0 is the program's name, so 1 is the user and 2 the password. The check reads the
  // memory that was handed to the entry, where the password is replaced in place and the user
  // stays readable.
  EXPECT_EQ(fixture.Argument(2), "xxxxx");
  EXPECT_EQ(fixture.Argument(1), "admin");
  fixture.Finish();
}

TEST(Login, TheGroupOnTheCommandLineMustBeTheUsersOwn) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program =
      fixture.Start(Login("clerk", "clerk", "1", "ADM"), ProgramFixture::Messages::Allowed);
  EXPECT_FALSE(program.FindWindow("Tobri:Frame"));
  EXPECT_EQ(fixture.Finish(), 0);
}

struct TitleCase {
  const char* name;
  const char* title_style;
  const char* company_name;
  const char* title;
};

class TitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleTest, TheTitleStyleChoosesTheShortOrTheLongForm) {
  const TitleCase& row = GetParam();
  ProgramFixture fixture;
  fixture.MakeStore([&](kev55::SecurityStore& store) {
    ASSERT_TRUE(store.AddApplication({kDemoApplication, ""}).Ok());
    ASSERT_TRUE(
        store.AddCompany({kDemoCompany, row.company_name, "900123456-7", "C:\\DATOS", ""}).Ok());
    ProgramFixture::AddUser(store, {.name = "ana", .group = "ADM", .title_style = row.title_style});
    for (const char* procedure : {"Tobri:Frame", "Tobri:TreeApp"}) {
      ASSERT_TRUE(store.SetGrant("ana", kDemoApplication, procedure, {1, 0, 0, 0}).Ok());
    }
  });
  auto& program = fixture.Start(Login("ana", "ana"));
  EXPECT_EQ(program.Snapshot(fixture.Window("Tobri:Frame"))->caption, row.title);
  // The trace shows a backslash of the data path doubled, as it shows every value escaped.
  std::string traced = std::string("title ") + row.title;
  // Each pass doubles one backslash and goes on two characters later, past the pair; one character
  // later it would find the second of the pair and never end. With a backslash at position 20 the
  // next search starts at 22.
  for (std::size_t at = traced.find('\\'); at != std::string::npos;
       at = traced.find('\\', at + 2)) {
    traced.insert(at, 1, '\\');
  }
  EXPECT_EQ(Matching(fixture.TraceWords(), "title "), std::vector<std::string>{traced});
  fixture.Finish();
}

// A single N in either case, with or without blanks after it, gives the form without the data
// path. A leading blank, an N followed by another letter or an empty style gives the form with it.
// An empty company name leaves the two blanks around it side by side.
INSTANTIATE_TEST_SUITE_P(
    Styles, TitleTest,
    ::testing::Values(TitleCase{"LowerN", "n", "Vestana Demo S.A.",
                                "Vestana ana Vestana Demo S.A. 900123456-7"},
                      TitleCase{"NWithBlanks", "N  ", "Vestana Demo S.A.",
                                "Vestana ana Vestana Demo S.A. 900123456-7"},
                      TitleCase{"LeadingBlank", " N", "Vestana Demo S.A.",
                                "Vestana ana Vestana Demo S.A. C:\\DATOS 900123456-7"},
                      TitleCase{"NO", "NO", "Vestana Demo S.A.",
                                "Vestana ana Vestana Demo S.A. C:\\DATOS 900123456-7"},
                      TitleCase{"Blank", "", "Vestana Demo S.A.",
                                "Vestana ana Vestana Demo S.A. C:\\DATOS 900123456-7"},
                      TitleCase{"EmptyCompanyName", "N", "", "Vestana ana  900123456-7"}),
    test_support::RowName);

class WallpaperTest : public ::testing::TestWithParam<int> {};

TEST_P(WallpaperTest, OnlyASwitchOfZeroRemovesTheWallpaper) {
  ProgramFixture fixture;
  fixture.MakeStore(DemoStoreWithUser{
      {.name = "ana", .group = "ADM", .wallpaper = static_cast<std::uint8_t>(GetParam())},
      {"Tobri:Frame"}});
  auto& program = fixture.Start(Login("ana", "ana"));
  EXPECT_EQ(program.Snapshot(fixture.Window("Tobri:Frame"))->wallpaper,
            GetParam() == 0 ? "" : "Fondo KORVANTE NUEVO NOMINA.jpg");
  fixture.Finish();
}

// Besides 0, the values are 1 and 255, the largest that the 8-bit field holds, so the switch is
// not taken for a flag that must be exactly 1.
INSTANTIATE_TEST_SUITE_P(Switches, WallpaperTest, ::testing::Values(0, 1, 255));

}  // namespace
}  // namespace tobri::testing
