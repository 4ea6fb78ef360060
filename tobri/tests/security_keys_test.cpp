// The two security keys of both windows: Alt+F12 offers the security definition of the window's
// procedure, Alt+F11 shows its record; and what the security library's two windows do with the
// store.
#include <gtest/gtest.h>

#include <optional>

#include "platform/runtime/core/keycodes.h"
#include "platform/testing/read_only_files.h"
#include "platform/testing/table_rows.h"
#include "suite/kev55/tests/other_connection.h"
#include "suite/kev55/tests/store_fixture.h"
#include "suite/kev55/windows/window_fields.h"
#include "tobri/frame/frame_controls.h"
#include "tobri/resources/frame_window.h"
#include "tobri/resources/tree_window.h"
#include "tobri/shell/libraries.h"
#include "tobri/tests/ana_store.h"
#include "tobri/tests/fresh_globals.h"
#include "tobri/tests/list_rows.h"
#include "tobri/tests/listed_names.h"
#include "tobri/tests/logged_in_entry.h"
#include "tobri/tests/program_fixture.h"
#include "tobri/tree/tree_controls.h"

namespace tobri::testing {
namespace {

using test_support::PrintTo;

// The trace lines after the last one that begins with `marker`.
std::vector<std::string> After(const std::vector<std::string>& words, std::string_view marker) {
  // The list restarts at each marker line, so only what follows the last one survives. With no
  // marker line in the trace, the whole trace comes back.
  std::vector<std::string> after;
  for (const std::string& line : words) {
    // Searching backwards from position 0 can match at the start of the line and nowhere else,
    // which makes this a prefix test.
    if (line.rfind(marker, 0) == 0) {
      after.clear();
    } else {
      after.push_back(line);
    }
  }
  return after;
}

// The text of each row up to its first ": ", the control's name.
std::vector<std::string> ControlNames(const rt::ControlSnapshot& list) {
  std::vector<std::string> names;
  // A row such as "?Button7: Siempre, deshabilitado" gives "?Button7". A row without ": " is kept
  // whole, because find then returns npos and substr takes everything.
  for (const auto& row : list.rows) names.push_back(row.text.substr(0, row.text.find(": ")));
  return names;
}

// Answers Yes to the prompt of Alt+F12 in the window and waits for the security definition.
rt::WindowId OpenDefinition(ProgramFixture& fixture, std::string_view procedure) {
  rt::HeadlessProgram& program = fixture.Program();
  // The answer is queued before the key is pressed, so it is already waiting when the prompt comes
  // up.
  program.Display().AnswerNext(rt::button::Yes);
  EXPECT_TRUE(program.PressKey(fixture.Window(procedure), rt::key::AltF12));
  // ASSERT macros need a void function, so a window that did not open is recorded with EXPECT and
  // the caller goes on with id 0.
  const auto definition = program.FindWindow("KEV045");
  EXPECT_TRUE(definition.has_value()) << "the security definition did not open";
  return definition.value_or(0);
}

// Makes ?Button7 of the tree window always disabled for group USR, in the open definition.
void DisableExpandForClerks(rt::HeadlessProgram& program, rt::WindowId definition) {
  const auto shown = program.Snapshot(definition);
  const auto groups = RowTexts(*shown->Control(kev55::kDefinitionGroups));
  // The picks below go by position, so the order of the groups is checked first: position 3 must
  // be USR. This ASSERT leaves only this helper, which is why callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_EQ(groups, (std::vector<std::string>{"ADM", "INV", "USR"}));
  ASSERT_TRUE(program.Pick(definition, kev55::kDefinitionGroups, 3));
  // Positions count from 1 while snapshot rows count from 0: position 2 here is rows[1] below,
  // ?Button7.
  ASSERT_TRUE(program.Select(definition, kev55::kDefinitionControls, 2));
  // Position 2 is "Siempre"; position 1 would be no restriction. It has to come before the
  // visibility, which cannot be picked while the control has no restriction.
  ASSERT_TRUE(program.Pick(definition, kev55::kDefinitionRestriction, 2));
  // Position 2 is "deshabilitado" and position 1 is "oculto".
  ASSERT_TRUE(program.Pick(definition, kev55::kDefinitionVisibility, 2));
  EXPECT_EQ(program.Snapshot(definition)->Control(kev55::kDefinitionControls)->rows[1].text,
            "?Button7: Siempre, deshabilitado");
}

// Takes a new snapshot of the tree window at each call, so it reports the state at that moment.
// The window must be open.
bool ControlDisabled(ProgramFixture& fixture, int field) {
  return fixture.Program().Snapshot(fixture.Window("Tobri:TreeApp"))->Control(field)->disabled;
}

// One row of the prompt test: the window that gets the key, the version written to the store and
// the caption expected from it.
struct Prompt {
  const char* name;
  const char* procedure;
  const char* version;
  const char* caption;
};

class DefinitionPromptTest : public ::testing::TestWithParam<Prompt> {};

TEST_P(DefinitionPromptTest, NamesTheProcedureShowsTheVersionAndOnCancelCallsNothing) {
  const Prompt& prompt = GetParam();
  ProgramFixture fixture;
  fixture.MakeStore(AnaStore{"1", {}, prompt.version, true});
  auto& program = fixture.Start(kAna);
  program.Display().AnswerNext(rt::button::Cancel);
  ASSERT_TRUE(program.PressKey(fixture.Window(prompt.procedure), rt::key::AltF12));

  const auto messages = program.Display().Messages();
  // Checked with ASSERT because messages[0] is read right after.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Define Seguridad en TOBRI| para el Procedimiento :| ? " +
                                  std::string(prompt.procedure));
  EXPECT_EQ(messages[0].caption, prompt.caption);
  EXPECT_EQ(messages[0].icon, rt::MessageIcon::Information);
  EXPECT_EQ(messages[0].buttons, rt::button::Yes | rt::button::Cancel);
  // Cancel is the default, so confirming the prompt without choosing does not open the definition.
  EXPECT_EQ(messages[0].default_button, rt::button::Cancel);
  EXPECT_EQ(messages[0].style, 2u);
  // What is left after the prompt's own trace line must hold no call to the security library. Were
  // the prompt not traced, After would return the whole trace, and security lines from before the
  // key would fail the test too.
  for (const std::string& line : After(fixture.TraceWords(), "message")) {
    EXPECT_NE(line.rfind("security", 0), 0u) << line;
  }
  EXPECT_FALSE(program.FindWindow("KEV045").has_value());
  EXPECT_EQ(fixture.Finish(), 0);
}

// The blank version shows that the caption keeps its fixed part, trailing space included, when the
// store has no version text.
INSTANTIATE_TEST_SUITE_P(
    Windows, DefinitionPromptTest,
    ::testing::Values(Prompt{"Frame", "Tobri:Frame", "2.0", "TOBRI VERSION 2.0"},
                      Prompt{"TreeWindow", "Tobri:TreeApp", "2.0", "TOBRI VERSION 2.0"},
                      Prompt{"BlankVersion", "Tobri:TreeApp", "", "TOBRI VERSION "}),
    test_support::RowName);

TEST(SecurityDefinition, YesOpensTheDefinitionOfTheTreeWindowWithItsFiveControls) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kAdmin);
  const rt::WindowId definition = OpenDefinition(fixture, "Tobri:TreeApp");
  const auto shown = program.Snapshot(definition);
  EXPECT_EQ(shown->kind, rt::WindowKind::Modal);
  EXPECT_EQ(shown->caption, "Definici\xF3n de Seguridad");
  EXPECT_EQ(shown->Control(kev55::kDefinitionProcedure)->text, "Procedimiento: Tobri:TreeApp");
  EXPECT_TRUE(shown->Control(kev55::kDefinitionRulesFlag)->checked);
  EXPECT_EQ(ControlNames(*shown->Control(kev55::kDefinitionControls)), Names(TreeControls()));
  // The two numbers are the rows handed over in the control queue and in the field queue: five
  // controls, no fields.
  EXPECT_EQ(Matching(fixture.TraceWords(), "security KEV045 Tobri:TreeApp 5 0").size(), 1u);
  EXPECT_EQ(kev::PROCESO.Get(), "Tobri:TreeApp");

  // Position 2 is INV. Its rule hides ?Button1 and leaves ?Button7 free, so the rows show that the
  // list follows the chosen group.
  ASSERT_TRUE(program.Pick(definition, kev55::kDefinitionGroups, 2));
  const auto guests = program.Snapshot(definition);
  EXPECT_EQ(guests->Control(kev55::kDefinitionControls)->rows[0].text, "?Button1: Siempre, oculto");
  EXPECT_EQ(guests->Control(kev55::kDefinitionControls)->rows[1].text,
            "?Button7: Sin restricci\xF3n");
  // No control has been selected yet, and the two choices already describe the first row: 2 is
  // "Siempre", 1 is "oculto".
  EXPECT_EQ(guests->Control(kev55::kDefinitionRestriction)->selected, 2);
  EXPECT_EQ(guests->Control(kev55::kDefinitionVisibility)->selected, 1);

  ASSERT_TRUE(program.Press(definition, kev55::kDefinitionCancel));
  EXPECT_FALSE(program.FindWindow("KEV045").has_value());
  EXPECT_TRUE(program.FindWindow("Tobri:TreeApp").has_value());
  // Neither a save nor a refused save may be traced after Cancel; both kinds of line begin with
  // these words.
  EXPECT_FALSE(fixture.Traced("security definition"));
  EXPECT_EQ(fixture.Finish(), 0);
}

TEST(SecurityDefinition, TheFrameHandsOverItsFifteenNamesWithoutTheRulesFlag) {
  ProgramFixture fixture;
  fixture.MakeStore(AnaStore{"", {}, "2.0", true});
  auto& program = fixture.Start(kAna);
  const rt::WindowId definition = OpenDefinition(fixture, "Tobri:Frame");
  const auto shown = program.Snapshot(definition);
  EXPECT_EQ(ControlNames(*shown->Control(kev55::kDefinitionControls)), Names(FrameControls()));
  EXPECT_FALSE(shown->Control(kev55::kDefinitionRulesFlag)->checked);
  EXPECT_EQ(Matching(fixture.TraceWords(), "security KEV045 Tobri:Frame 15 0").size(), 1u);
  ASSERT_TRUE(program.Press(definition, kev55::kDefinitionCancel));
  EXPECT_EQ(fixture.Finish(), 0);
}

// The parameter is the argument list the program is started with; its first element is the user's
// name as it appears in the trace.
class NoDefinitionRightTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(NoDefinitionRightTest, GetsThePromptAndNothingAfterYes) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(GetParam());
  program.Display().AnswerNext(rt::button::Yes);
  ASSERT_TRUE(program.PressKey(fixture.Window("Tobri:Frame"), rt::key::AltF12));
  const auto after = After(fixture.TraceWords(), "message");
  ASSERT_FALSE(after.empty());
  // The right is checked after the user says Yes, not before the prompt, so the check is the first
  // line after the message.
  EXPECT_EQ(after[0].rfind("security O_VERIFI " + GetParam()[0], 0), 0u) << after[0];
  EXPECT_NE(after[0].find("KEV045 -> 0"), std::string::npos) << after[0];
  // The check's own line names KEV045 as well, but begins with O_VERIFI; this looks for the call
  // itself, which must not happen.
  EXPECT_TRUE(Matching(after, "security KEV045").empty());
  EXPECT_FALSE(program.FindWindow("KEV045").has_value());
  // The one message is the prompt: the refusal is silent.
  EXPECT_EQ(program.Display().Messages().size(), 1u);
  // The procedure's name is already in the global although the definition was refused.
  EXPECT_EQ(kev::PROCESO.Get(), "Tobri:Frame");
  EXPECT_EQ(fixture.Finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(DemoUsers, NoDefinitionRightTest, ::testing::Values(kClerk, kGuest),
                         [](const auto& row) { return row.param[0]; });

// One way of ending the definition, and what the clerk finds afterwards. The button is the control
// that closes the window; the last two fields are the expected states of two buttons of the tree
// window.
struct Definition {
  const char* name;
  bool uncheck_flag;
  int button;
  bool expand_disabled;  // for the clerk, the next time the tree window opens
  bool definidos_disabled;
};

class SavedDefinitionTest : public ::testing::TestWithParam<Definition> {};

TEST_P(SavedDefinitionTest, AppliesTheNextTimeTheWindowOpens) {
  const Definition& row = GetParam();
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kAdmin);
  const rt::WindowId definition = OpenDefinition(fixture, "Tobri:TreeApp");
  ASSERT_NO_FATAL_FAILURE(DisableExpandForClerks(program, definition));
  // The flag is cleared after the rule has been edited, so the save carries both changes: a new
  // rule and the order not to apply rules.
  if (row.uncheck_flag) {
    ASSERT_TRUE(program.Check(definition, kev55::kDefinitionRulesFlag, false));
  }
  ASSERT_TRUE(program.Press(definition, row.button));
  EXPECT_FALSE(program.FindWindow("KEV045").has_value());
  EXPECT_FALSE(ControlDisabled(fixture, kExpandAllButton)) << "the open window keeps its states";
  const bool saved = row.button == kev55::kDefinitionSave;
  EXPECT_EQ(Matching(fixture.TraceWords(), "security definition saved Tobri:TreeApp").size(),
            saved ? 1u : 0u);
  EXPECT_EQ(fixture.Finish(), 0);

  // The second run is in the same process and on the same store, so the globals left by the
  // administrator's login are reset before the clerk logs in. The first program has to be finished
  // by then.
  ResetLoginGlobals();
  fixture.Start(kClerk);
  // The store already disables ?Button1 for USR, and the edit adds ?Button7. After a save both
  // buttons are disabled; after Cancel only the first is. With the rules flag off neither is,
  // although the edited rule was saved too.
  EXPECT_EQ(ControlDisabled(fixture, kExpandAllButton), row.expand_disabled);
  EXPECT_EQ(ControlDisabled(fixture, kUserDefinedButton), row.definidos_disabled);
  EXPECT_EQ(fixture.Finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, SavedDefinitionTest,
    ::testing::Values(Definition{"Saved", false, kev55::kDefinitionSave, true, true},
                      Definition{"Cancelled", false, kev55::kDefinitionCancel, false, true},
                      Definition{"SavedWithoutRulesFlag", true, kev55::kDefinitionSave, false,
                                 false}),
    test_support::RowName);

TEST(SecurityDefinition, ARuleSetBackToNoRestrictionIsRemoved) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kAdmin);
  const rt::WindowId definition = OpenDefinition(fixture, "Tobri:TreeApp");
  // Group USR, then its first control, ?Button1, which starts out with the rule "1D". Restriction
  // 1 takes that rule away.
  ASSERT_TRUE(program.Pick(definition, kev55::kDefinitionGroups, 3));
  ASSERT_TRUE(program.Select(definition, kev55::kDefinitionControls, 1));
  ASSERT_TRUE(program.Pick(definition, kev55::kDefinitionRestriction, 1));
  EXPECT_EQ(program.Snapshot(definition)->Control(kev55::kDefinitionControls)->rows[0].text,
            "?Button1: Sin restricci\xF3n");
  EXPECT_FALSE(program.Pick(definition, kev55::kDefinitionVisibility, 1))
      << "without a restriction there is no visibility to choose";
  ASSERT_TRUE(program.Press(definition, kev55::kDefinitionSave));
  EXPECT_EQ(fixture.Finish(), 0);

  // The store is read directly once the program has ended, so the result does not depend on what
  // the window displayed.
  const auto store = kev55::testing::OpenOrFail(fixture.StoreFile());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->ControlRule(kDemoApplication, "Tobri:TreeApp", "?Button1", "USR"), "");
  // The same control's rule for INV must survive: removing a rule concerns one group.
  EXPECT_EQ(store->ControlRule(kDemoApplication, "Tobri:TreeApp", "?Button1", "INV"), "1S");
}

// Saves the clerks' rule against a store that refuses it: the window says why and stays open with
// the edit.
void SaveIsRefused(ProgramFixture& fixture, rt::WindowId definition, std::string_view why) {
  rt::HeadlessProgram& program = fixture.Program();
  program.Display().AnswerNext(rt::button::Ok);
  ASSERT_TRUE(program.Press(definition, kev55::kDefinitionSave));
  const auto messages = program.Display().Messages();
  // The first message is the prompt of Alt+F12 and the second is the refusal. The helper therefore
  // fits one refused save per run, with no other message before it.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].icon, rt::MessageIcon::Exclamation);
  EXPECT_EQ(messages[1].caption, "Definici\xF3n de Seguridad");
  EXPECT_NE(messages[1].text.find(why), std::string::npos) << messages[1].text;
  EXPECT_NE(messages[1].text.find("Nada se guard\xF3"), std::string::npos) << messages[1].text;
  ASSERT_TRUE(program.FindWindow("KEV045").has_value());
  EXPECT_EQ(program.Snapshot(definition)->Control(kev55::kDefinitionControls)->rows[1].text,
            "?Button7: Siempre, deshabilitado");
  EXPECT_EQ(Matching(fixture.TraceWords(), "security definition not saved Tobri:TreeApp").size(),
            1u);
}

TEST(SecurityDefinition, AStoreLockedByAnotherWriterKeepsTheWindowOpenUntilItCanSave) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kAdmin);
  const rt::WindowId definition = OpenDefinition(fixture, "Tobri:TreeApp");
  ASSERT_NO_FATAL_FAILURE(DisableExpandForClerks(program, definition));
  // Held in an optional so that the other connection can be ended in the middle of the test, while
  // the definition is still open.
  std::optional<kev55::testing::OtherConnection> writer;
  writer.emplace(fixture.StoreFile(), kev55::testing::kWriteTransaction);
  ASSERT_NO_FATAL_FAILURE(SaveIsRefused(fixture, definition, "Otro programa"));
  writer.reset();
  // Pressed again without repeating the edit: the window kept it, and the store accepts it now
  // that the lock is gone.
  ASSERT_TRUE(program.Press(definition, kev55::kDefinitionSave));
  EXPECT_FALSE(program.FindWindow("KEV045").has_value());
  EXPECT_EQ(Matching(fixture.TraceWords(), "security definition saved Tobri:TreeApp").size(), 1u);
  EXPECT_EQ(fixture.Finish(), 0);
}

TEST(SecurityDefinition, AReadOnlyStoreIsLeftAsItWas) {
  ProgramFixture fixture;
  fixture.MakeStore();
  {
    // Lives in this inner block, so it is destroyed before the store is opened again below.
    test_support::ReadOnlyFiles read_only;
    // An empty reason means the file is now read-only. Where that cannot be arranged the test is
    // skipped, since a save that succeeds would prove nothing.
    if (const std::string why = read_only.Add(fixture.StoreFile()); !why.empty()) {
      GTEST_SKIP() << why;
    }
    auto& program = fixture.Start(kAdmin);
    const rt::WindowId definition = OpenDefinition(fixture, "Tobri:TreeApp");
    ASSERT_NO_FATAL_FAILURE(DisableExpandForClerks(program, definition));
    ASSERT_NO_FATAL_FAILURE(SaveIsRefused(fixture, definition, "solo lectura"));
    ASSERT_TRUE(program.Press(definition, kev55::kDefinitionCancel));
    EXPECT_EQ(fixture.Finish(), 0);
  }
  const auto store = kev55::testing::OpenOrFail(fixture.StoreFile());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->ControlRule(kDemoApplication, "Tobri:TreeApp", "?Button7", "USR"), "");
}

// Another program takes the control rules' table away while the program runs: the definition
// does not open, and its message and the trace say what the store answered.
TEST(SecurityDefinition, ADefinitionThatCannotBeReadSaysWhy) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kAdmin);
  // The window is open before the table goes, so the login and the window's own start are over and
  // the loss shows up when the definition is read.
  const rt::WindowId tree = fixture.Window("Tobri:TreeApp");
  {
    // The block closes the other connection before the key is pressed, so the program meets a
    // missing table and not a lock.
    const kev55::testing::OtherConnection other(fixture.Directory() / "security.db",
                                                "DROP TABLE control_rules");
  }
  // Two answers in the order of the messages: Yes to the prompt, then Ok to the report that the
  // rules could not be read.
  program.Display().AnswerNext(rt::button::Yes);
  program.Display().AnswerNext(rt::button::Ok);
  ASSERT_TRUE(program.PressKey(tree, rt::key::AltF12));
  EXPECT_FALSE(program.FindWindow("KEV045").has_value());
  const auto messages = program.Display().Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].text,
            "No se pudo leer la definici\xF3n de seguridad de Tobri:TreeApp.|could not read the "
            "store: no such table: control_rules");
  EXPECT_EQ(messages[1].icon, rt::MessageIcon::Exclamation);
  EXPECT_EQ(Matching(fixture.TraceWords(),
                     "security definition unreadable Tobri:TreeApp could not read the store: no "
                     "such table: control_rules")
                .size(),
            1u);
  EXPECT_EQ(fixture.Finish(), 0);
}

TEST(SecurityDefinition, TheLibraryItselfRefusesAUserWithoutTheRight) {
  ProgramFixture fixture;
  fixture.MakeStore();
  // Calls the library directly as the clerk, without the check the windows make after Yes. The
  // refusal must then come from KEV045 and O_TRAERTF themselves.
  rt::HeadlessProgram program(LoggedInEntry("clerk", [] {
    // KEV045 receives nothing but the two queues, so the procedure's name reaches it through this
    // global.
    kev::PROCESO.Set("Tobri:TreeApp");
    rt::Queue<kev55::ControlNameRow> controls;
    rt::Queue<kev55::FieldRow> fields;
    // A queue row is filled in the buffer first and then appended; the one row here is the 1 in
    // the trace line below.
    controls.Buffer().NOMBRECONTROL.Set("?Button1");
    controls.Append();
    kev55::KEV045(controls, fields);
    kev55::O_TRAERTF("Tobri_TreeApp", kDemoApplication, "TOBRI", "Tobri:TreeApp");
  }));
  EXPECT_EQ(program.Join(), 0);
  const auto words = fixture.TraceWords();
  // Both calls are traced even though they are refused; the sign of the refusal is that no window
  // opens.
  EXPECT_EQ(Matching(words, "security KEV045 Tobri:TreeApp 1 0").size(), 1u);
  EXPECT_EQ(Matching(words, "security O_TRAERTF Tobri_TreeApp").size(), 1u);
  EXPECT_TRUE(Matching(words, "window open").empty());
}

TEST(ProcedureRecord, AltF11RegistersTheProcedureOnceAndShowsWhatTheStoreHolds) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kAdmin);
  // The tree window gets the key twice, so that a repeated registration can be told from a first
  // one.
  for (const char* procedure : {"Tobri:TreeApp", "Tobri:TreeApp", "Tobri:Frame"}) {
    ASSERT_TRUE(program.PressKey(fixture.Window(procedure), rt::key::AltF11)) << procedure;
    const auto record = program.FindWindow("O_TRAERTF");
    ASSERT_TRUE(record.has_value()) << procedure;
    const auto shown = program.Snapshot(*record);
    EXPECT_EQ(shown->kind, rt::WindowKind::Modal);
    EXPECT_EQ(shown->Control(kev55::kRecordProcedure)->text,
              "Procedimiento: " + std::string(procedure));
    const auto users = RowTexts(*shown->Control(kev55::kRecordUsers));
    EXPECT_EQ(users.front(), "admin: agregar 1, modificar 1, borrar 1, solo ver 1");
    if (std::string_view(procedure) == "Tobri:TreeApp") {
      EXPECT_EQ(shown->Control(kev55::kRecordRegistration)->text,
                "Registro Tobri_TreeApp, programa TOBRI, aplicaci\xF3n NOMINA");
      EXPECT_EQ(shown->Control(kev55::kRecordRulesFlag)->text, "Reglas por control: se aplican");
      // The text in brackets is the rule as stored: "1S" is always hidden, "1D" always disabled.
      EXPECT_EQ(RowTexts(*shown->Control(kev55::kRecordRules)),
                (std::vector<std::string>{"INV ?Button1: Siempre, oculto (1S)",
                                          "USR ?Button1: Siempre, deshabilitado (1D)"}));
    }
    // The record is modal, so it is closed before the next window gets its key.
    ASSERT_TRUE(program.Press(*record, kev55::kRecordClose));
    EXPECT_FALSE(program.FindWindow("O_TRAERTF").has_value());
  }
  // Two calls for the tree window, yet a single entry for it in the catalogue below: registering
  // again adds nothing.
  const auto words = fixture.TraceWords();
  EXPECT_EQ(Matching(words, "security O_TRAERTF Tobri_TreeApp NOMINA TOBRI Tobri:TreeApp").size(),
            2u);
  EXPECT_EQ(Matching(words, "security O_TRAERTF Tobri_Frame NOMINA TOBRI Tobri:Frame").size(), 1u);
  EXPECT_EQ(fixture.Finish(), 0);

  const auto store = kev55::testing::OpenOrFail(fixture.StoreFile());
  ASSERT_TRUE(store);
  std::vector<kev55::ProcedureEntry> catalogue;
  ASSERT_TRUE(store->ListProcedures(catalogue).Ok());
  ASSERT_EQ(catalogue.size(), 2u);
  // The frame was registered last but is listed first, so the list does not follow the order of
  // registration.
  EXPECT_EQ(catalogue[0].procedure, "Tobri:Frame");
  EXPECT_EQ(catalogue[1].procedure, "Tobri:TreeApp");
  // The converted name has an underscore in place of the colon.
  EXPECT_EQ(catalogue[1].converted, "Tobri_TreeApp");
  EXPECT_EQ(catalogue[1].program, "TOBRI");
}

TEST(ProcedureRecord, AUserWhoMayNotDefineSecurityRegistersTheProcedureAndSeesNothing) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kClerk);
  ASSERT_TRUE(program.PressKey(fixture.Window("Tobri:TreeApp"), rt::key::AltF11));
  EXPECT_FALSE(program.FindWindow("O_TRAERTF").has_value());
  EXPECT_EQ(fixture.Finish(), 0);
  const auto store = kev55::testing::OpenOrFail(fixture.StoreFile());
  ASSERT_TRUE(store);
  std::vector<kev55::ProcedureEntry> catalogue;
  ASSERT_TRUE(store->ListProcedures(catalogue).Ok());
  // The entry exists although no window was shown: registration does not depend on the right to
  // define security.
  EXPECT_EQ(catalogue.size(), 1u);
}

}  // namespace
}  // namespace tobri::testing
