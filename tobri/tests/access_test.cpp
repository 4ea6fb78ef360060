// Per-control access in both windows: which listed controls a group's rules leave as defined,
// disable or hide, and the control names that each window registers for its security definition.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "platform/runtime/window/window.h"
#include "platform/testing/table_rows.h"
#include "tobri/access/listed_controls.h"
#include "tobri/frame/frame_controls.h"
#include "tobri/resources/frame_window.h"
#include "tobri/resources/tree_window.h"
#include "tobri/tests/ana_store.h"
#include "tobri/tests/listed_names.h"
#include "tobri/tests/program_fixture.h"
#include "tobri/tree/tree_controls.h"

namespace tobri::testing {
namespace {

using test_support::PrintTo;

// A rule that would hide every listed control of both windows, and two controls that are not
// listed.
std::vector<AnaRule> HideEverything() {
  // The names are read from the windows' own control tables, so a control added to either table
  // gets a hiding rule here without an edit.
  std::vector<AnaRule> rules;
  for (const ListedControl& control : FrameControls())
    rules.push_back({"Tobri:Frame", std::string(control.name), "1", "S"});
  for (const ListedControl& control : TreeControls())
    rules.push_back({"Tobri:TreeApp", std::string(control.name), "1", "S"});
  rules.push_back({"Tobri:TreeApp", "?LIST1", "1", "S"});
  rules.push_back({"Tobri:TreeApp", "?LOC:EXACT", "1", "S"});
  return rules;
}

// One value for an entry's two flags, hidden and disabled. An entry with both set counts as
// Hidden, so a test that needs the disabled flag of a hidden entry has to read the snapshot
// itself.
enum class State { AsDefined, Disabled, Hidden };

// GoogleTest prints values through this operator, so a failed comparison of state lists shows
// words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, State state) {
  return out << (state == State::AsDefined  ? "as defined"
                 : state == State::Disabled ? "disabled"
                                            : "hidden");
}

// A template because menu entries and window controls are looked up through different snapshot
// calls; it needs only the two flags `hidden` and `disabled`. A null entry records a failure
// without ending the test, and the AsDefined returned then merely lets the remaining checks run:
// the test has already failed.
template <typename Entry>
State StateOf(const Entry* entry) {
  EXPECT_NE(entry, nullptr);
  if (entry == nullptr) return State::AsDefined;
  if (entry->hidden) return State::Hidden;
  return entry->disabled ? State::Disabled : State::AsDefined;
}

// Takes a snapshot at each call, so a call after a press or a choice sees the state that act left.
// The result is a plain value and keeps no pointer into the snapshot.
State MenuState(rt::HeadlessProgram& program, rt::WindowId frame, int field) {
  return StateOf(program.Snapshot(frame)->MenuItem(field));
}

State ControlState(rt::HeadlessProgram& program, rt::WindowId tree, int field) {
  return StateOf(program.Snapshot(tree)->Control(field));
}

// The states of the frame's listed menu entries, in table order; "&Restaurar Arbol" is left out,
// since the tree window's first notification disables it whatever the rules say.
std::vector<State> FrameStates(rt::HeadlessProgram& program, rt::WindowId frame) {
  // Leaving one entry out shifts the positions after it: the table's 15 entries give 14 states,
  // and "?PrintSetup", third in the table, stands at index 1 here. Tests that change a single
  // expected state by index rely on this.
  std::vector<State> states;
  for (const ListedControl& control : FrameControls()) {
    if (control.field != kArchivoRestaurarArbol)
      states.push_back(MenuState(program, frame, control.field));
  }
  return states;
}

// The states come in table order with none left out: index 0 is "?Button1", then "?Button7",
// "?Button8", "?loc:find" and, at index 4, "?Button4".
std::vector<State> TreeStates(rt::HeadlessProgram& program, rt::WindowId tree) {
  std::vector<State> states;
  for (const ListedControl& control : TreeControls())
    states.push_back(ControlState(program, tree, control.field));
  return states;
}

// The control names of the procedure's LEERSCC calls, in the order they were made.
std::vector<std::string> AskedControls(const std::vector<std::string>& words,
                                       std::string_view procedure) {
  // Each matching trace line is split at white space into five words, of which the fourth is the
  // procedure and the fifth the control. Repeated calls are kept, so comparing the result with a
  // window's name list also fails when a control is asked for twice or out of turn.
  std::vector<std::string> controls;
  for (const std::string& line : Matching(words, "security LEERSCC")) {
    std::istringstream in(line);
    std::string security, function, application, asked, control;
    in >> security >> function >> application >> asked >> control;
    if (asked == procedure) controls.push_back(control);
  }
  return controls;
}

// The parameter is the rules flag that the store holds for both windows; the empty text stands for
// no flag.
class NoRulesFlagTest : public ::testing::TestWithParam<const char*> {};

// The store holds a hiding rule for every listed control, so a single rule applied by mistake
// would show as a Hidden state. With these flags the rules must not even be asked for, while
// registering the control names does not depend on the flag.
TEST_P(NoRulesFlagTest, AsksNoRuleLeavesEveryControlAsDefinedAndStillRegistersEveryName) {
  ProgramFixture fixture;
  fixture.MakeStore(AnaStore{GetParam(), HideEverything()});
  auto& program = fixture.Start(kAna);
  const rt::WindowId frame = fixture.Window("Tobri:Frame");
  const rt::WindowId tree = fixture.Window("Tobri:TreeApp");
  // 14 is the frame's 15 listed entries less the one that FrameStates leaves out; the registration
  // checked below still counts all 15.
  EXPECT_EQ(FrameStates(program, frame), std::vector<State>(14, State::AsDefined));
  EXPECT_EQ(TreeStates(program, tree), std::vector<State>(5, State::AsDefined));
  const auto words = fixture.TraceWords();
  // The states alone would not tell a rule that was never asked for from one that was asked for
  // and ignored, so the trace is checked for both the question and its effect.
  EXPECT_TRUE(Matching(words, "security LEERSCC").empty());
  EXPECT_TRUE(Matching(words, "access ").empty());
  EXPECT_EQ(Matching(words, "controls Tobri:Frame 15").size(), 1u);
  EXPECT_EQ(Matching(words, "controls Tobri:TreeApp 5").size(), 1u);
  EXPECT_EQ(fixture.Finish(), 0);
}

// GoogleTest allows only letters, digits and underscores in these names and wants them unique: "2"
// becomes "Flag2", and the empty flag gets the readable "None".
INSTANTIATE_TEST_SUITE_P(Flags, NoRulesFlagTest, ::testing::Values("", "0", "2", "S"),
                         [](const ::testing::TestParamInfo<const char*>& row) {
                           const std::string flag = row.param;
                           return flag.empty() ? std::string("None") : "Flag" + flag;
                         });

// A store keeps a control's rules by the name the window registers: a name changed in a definition
// would leave the rules already kept for its control behind.
TEST(ControlAccess, EachWindowListsItsControlsByTheNamesItsStoredRulesAreKeptBy) {
  // The names are spelled out here and not taken from the definitions, since a list compared with
  // its own source could not notice a renamed control. Their upper and lower case counts too, as
  // in "?loc:find".
  EXPECT_EQ(
      Names(FrameControls()),
      (std::vector<std::string>{"?FileMenu", "?ArchivoRestaurarArbol", "?PrintSetup", "?Exit",
                                "?EditMenu", "?Cut", "?Copy", "?Paste", "?Ventana", "?Tile",
                                "?Cascade", "?Ayuda", "?Helpindex", "?HelpSearch", "?HelpOnHelp"}));
  EXPECT_EQ(Names(TreeControls()), (std::vector<std::string>{"?Button1", "?Button7", "?Button8",
                                                             "?loc:find", "?Button4"}));
}

TEST(ControlAccess, AControlTableThatNamesAFieldTheDefinitionLacksIsRefused) {
  // The first field is a valid one, so the exception can only come from 99, which lies outside the
  // TreeField numbers.
  const int fields[] = {kLocFind, 99};
  EXPECT_THROW(ControlsOf(TreeWindow(), fields), rt::DefinitionError);
}

TEST(ControlAccess, WithTheRulesFlagEachWindowAsksForItsControlsInTableOrder) {
  ProgramFixture fixture;
  // The flag is on but the group has no rules: each window must ask for every control even though
  // no rule will answer.
  fixture.MakeStore(AnaStore{"1", {}});
  auto& program = fixture.Start(kAna);
  const auto frame = program.Snapshot(fixture.Window("Tobri:Frame"));
  const auto tree = program.Snapshot(fixture.Window("Tobri:TreeApp"));
  for (const ListedControl& control : FrameControls()) {
    // This stops the test at a missing entry, because the next line dereferences it. The loop ties
    // the table's name for a field to the name the opened window really carries.
    ASSERT_NE(frame->MenuItem(control.field), nullptr) << control.name;
    EXPECT_EQ(frame->MenuItem(control.field)->name, control.name);
  }
  for (const ListedControl& control : TreeControls()) {
    ASSERT_NE(tree->Control(control.field), nullptr) << control.name;
    EXPECT_EQ(tree->Control(control.field)->name, control.name);
  }
  const auto words = fixture.TraceWords();
  // Comparing whole lists checks the names, their order and that no control is asked for twice.
  EXPECT_EQ(AskedControls(words, "Tobri:Frame"), Names(FrameControls()));
  EXPECT_EQ(AskedControls(words, "Tobri:TreeApp"), Names(TreeControls()));
  EXPECT_EQ(Matching(words, "security LEERSPR CONTAB").size(), 3u)
      << "the tree window asks again for its control rules after asking for its row filter";
  EXPECT_EQ(Matching(words, "controls Tobri:Frame 15").size(), 1u);
  EXPECT_EQ(Matching(words, "controls Tobri:TreeApp 5").size(), 1u);
  EXPECT_EQ(fixture.Finish(), 0);
}

// One row is a single rule given to one control in each window. The two expected states are
// separate because the windows can run with different requests, and some restrictions depend on
// the request.
struct Answer {
  const char* name;
  const char* restriction;
  const char* visibility;
  std::uint8_t request;  // the frame's; the tree window, started by the frame, opens with 0
  State frame;
  State tree;
};

// Builds the trace line expected for a restricted control, such as "access Tobri:Frame ?Cut
// disabled". Any state but Disabled comes out as "hidden", so callers must not pass AsDefined; an
// unrestricted control has no such line.
std::string Traced(std::string_view procedure, std::string_view control, State state) {
  return "access " + std::string(procedure) + " " + std::string(control) +
         (state == State::Disabled ? " disabled" : " hidden");
}

class AnswerTest : public ::testing::TestWithParam<Answer> {};

TEST_P(AnswerTest, RestrictsTheControlAsItsGroupsRuleSays) {
  const Answer& answer = GetParam();
  ProgramFixture fixture;
  fixture.MakeStore(
      AnaStore{"1",
               {{"Tobri:Frame", "?Cut", answer.restriction, answer.visibility},
                {"Tobri:TreeApp", "?Button7", answer.restriction, answer.visibility}}});
  // Set before the start, because the frame opens during it and its rules are judged by this
  // request.
  fixture.SetRequest(answer.request);
  auto& program = fixture.Start(kAna);
  const rt::WindowId frame = fixture.Window("Tobri:Frame");
  const rt::WindowId tree = fixture.Window("Tobri:TreeApp");

  EXPECT_EQ(MenuState(program, frame, kCut), answer.frame);
  // The neighbouring entry has no rule, so this shows that a rule reaches only the control it
  // names.
  EXPECT_EQ(MenuState(program, frame, kCopy), State::AsDefined);
  EXPECT_EQ(ControlState(program, tree, kExpandAllButton), answer.tree);
  // The frame's line comes first because the frame opens before the tree window it starts. When
  // both states are AsDefined the list stays empty, and the comparison then demands that nothing
  // was traced.
  std::vector<std::string> traced;
  if (answer.frame != State::AsDefined)
    traced.push_back(Traced("Tobri:Frame", "?Cut", answer.frame));
  if (answer.tree != State::AsDefined) {
    traced.push_back(Traced("Tobri:TreeApp", "?Button7", answer.tree));
  }
  EXPECT_EQ(Matching(fixture.TraceWords(), "access Tobri:"), traced);

  // Beyond the reported state, a restricted control must also refuse the user's act: Choose and
  // Press answer false for it, whether it is disabled or hidden.
  EXPECT_EQ(program.Choose(frame, kCut), answer.frame == State::AsDefined);
  EXPECT_EQ(program.Press(tree, kExpandAllButton), answer.tree == State::AsDefined);
  EXPECT_EQ(fixture.Finish(), 0);
}

constexpr State kAsDefined = State::AsDefined;
constexpr State kDisabled = State::Disabled;
constexpr State kHidden = State::Hidden;

// Restriction "1" holds under every request tried: "D" or "d" disables, while "S" or an empty
// visibility hides. Restriction "2" holds only under request 2, and then disables whichever letter
// is given, but does nothing when the visibility is empty. "0" and "3" restrict nothing. For
// example, "2" with "D" and request 2 disables the frame's "?Cut", yet leaves "?Button7" as
// defined, since the tree window opens with request 0.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerTest,
    ::testing::Values(
        Answer{"AlwaysDisabled", "1", "D", 0, kDisabled, kDisabled},
        Answer{"AlwaysDisabledInLowerCase", "1", "d", 0, kDisabled, kDisabled},
        Answer{"AlwaysHidden", "1", "S", 0, kHidden, kHidden},
        Answer{"OneCharacterHides", "1", "", 0, kHidden, kHidden},
        Answer{"AlwaysDisabledWhileChanging", "1", "D", 2, kDisabled, kDisabled},
        Answer{"WhileChangingInAWindowThatViews", "2", "D", 0, kAsDefined, kAsDefined},
        Answer{"WhileChangingInAViewOnlyWindow", "2", "D", 6, kAsDefined, kAsDefined},
        Answer{"WhileChangingDisables", "2", "D", 2, kDisabled, kAsDefined},
        Answer{"WhileChangingAnyVisibilityDisables", "2", "s", 2, kDisabled, kAsDefined},
        Answer{"WhileChangingWithoutVisibility", "2", "", 2, kAsDefined, kAsDefined},
        Answer{"NoRestriction", "0", "D", 2, kAsDefined, kAsDefined},
        Answer{"UnknownRestriction", "3", "S", 0, kAsDefined, kAsDefined}),
    test_support::RowName);

TEST(ControlAccess, RestaurarArbolDisabledByARuleIsEnabledAgainWhenTheTreeHides) {
  ProgramFixture fixture;
  fixture.MakeStore(AnaStore{"1", {{"Tobri:Frame", "?ArchivoRestaurarArbol", "1", "D"}}});
  auto& program = fixture.Start(kAna);
  const rt::WindowId frame = fixture.Window("Tobri:Frame");
  const rt::WindowId tree = fixture.Window("Tobri:TreeApp");
  // This state proves little by itself, because the tree window's first notification disables the
  // entry as well. The trace line checked next is what shows that the rule was applied.
  EXPECT_EQ(MenuState(program, frame, kArchivoRestaurarArbol), State::Disabled);
  EXPECT_EQ(
      Matching(fixture.TraceWords(), "access Tobri:Frame ?ArchivoRestaurarArbol disabled").size(),
      1u);

  // Hiding the tree enables the entry through the same flag that the rule had set, so the rule's
  // effect does not outlast the first hide. The entry must then work and bring the tree back.
  ASSERT_TRUE(program.Press(tree, kHideTreeButton));
  EXPECT_EQ(MenuState(program, frame, kArchivoRestaurarArbol), State::AsDefined);
  ASSERT_TRUE(program.Choose(frame, kArchivoRestaurarArbol));
  EXPECT_FALSE(program.Snapshot(tree)->hidden);
  EXPECT_EQ(fixture.Finish(), 0);
}

TEST(ControlAccess, RestaurarArbolHiddenByARuleStaysHiddenWhileTheFrameIsOpen) {
  ProgramFixture fixture;
  fixture.MakeStore(AnaStore{"1", {{"Tobri:Frame", "?ArchivoRestaurarArbol", "1", "S"}}});
  auto& program = fixture.Start(kAna);
  const rt::WindowId frame = fixture.Window("Tobri:Frame");
  const rt::WindowId tree = fixture.Window("Tobri:TreeApp");
  EXPECT_EQ(MenuState(program, frame, kArchivoRestaurarArbol), State::Hidden);

  // Hidden and disabled are separate flags: the notification clears only the second. MenuState
  // reports Hidden either way, which is why the disabled flag is read straight from the snapshot
  // below.
  ASSERT_TRUE(program.Press(tree, kHideTreeButton));
  EXPECT_EQ(MenuState(program, frame, kArchivoRestaurarArbol), State::Hidden)
      << "notification 2 enables the entry, and it stays out of the menu";
  EXPECT_FALSE(program.Snapshot(frame)->MenuItem(kArchivoRestaurarArbol)->disabled);
  EXPECT_FALSE(program.Choose(frame, kArchivoRestaurarArbol));
  EXPECT_TRUE(program.Snapshot(tree)->hidden);
  EXPECT_EQ(fixture.Finish(), 0);
}

TEST(ControlAccess, ARestrictedMenuTakesItsEntriesWithIt) {
  ProgramFixture fixture;
  // Two rules restrict whole menus, one by disabling and one by hiding, and the third restricts a
  // single entry of a menu that has no rule of its own.
  fixture.MakeStore(AnaStore{"1",
                             {{"Tobri:Frame", "?FileMenu", "1", "D"},
                              {"Tobri:Frame", "?Ayuda", "1", "S"},
                              {"Tobri:Frame", "?Paste", "1", "d"}}});
  auto& program = fixture.Start(kAna);
  const rt::WindowId frame = fixture.Window("Tobri:Frame");
  EXPECT_EQ(MenuState(program, frame, kFileMenu), State::Disabled);
  EXPECT_EQ(MenuState(program, frame, kAyuda), State::Hidden);
  EXPECT_EQ(MenuState(program, frame, kPaste), State::Disabled);
  EXPECT_EQ(MenuState(program, frame, kExit), State::AsDefined) << "the entry keeps its own state";
  // The entry's own state is still as defined, so the refusal comes from the menu above it.
  // Checking an entry's state alone therefore does not tell whether the user can choose it.
  EXPECT_FALSE(program.Choose(frame, kExit));
  EXPECT_FALSE(program.Choose(frame, kHelpindex));
  EXPECT_FALSE(program.FindWindow("Wem:BrwTHY").has_value());
  // "?Paste" is refused by its own rule, while "?Copy", without a rule, still works.
  EXPECT_FALSE(program.Choose(frame, kPaste));
  EXPECT_TRUE(program.Choose(frame, kCopy));
  EXPECT_EQ(fixture.Finish(), 0);
}

TEST(ControlAccess, EachListedControlOfTheTreeWindowFollowsItsOwnRule) {
  ProgramFixture fixture;
  // The first five rules name the listed controls, each with its own outcome. The last three must
  // have no effect: two name controls that are not listed, and "?button4" differs from "?Button4"
  // only in case. If case were ignored, its "S" would compete with the "D" meant for the hide
  // button.
  fixture.MakeStore(AnaStore{"1",
                             {{"Tobri:TreeApp", "?Button1", "1", "D"},
                              {"Tobri:TreeApp", "?Button7", "1", "S"},
                              {"Tobri:TreeApp", "?Button8", "1", "d"},
                              {"Tobri:TreeApp", "?loc:find", "1", ""},
                              {"Tobri:TreeApp", "?Button4", "1", "D"},
                              {"Tobri:TreeApp", "?LIST1", "1", "S"},
                              {"Tobri:TreeApp", "?LOC:EXACT", "1", "D"},
                              {"Tobri:TreeApp", "?button4", "1", "S"}}});
  auto& program = fixture.Start(kAna);
  const rt::WindowId tree = fixture.Window("Tobri:TreeApp");
  EXPECT_EQ(TreeStates(program, tree),
            (std::vector<State>{State::Disabled, State::Hidden, State::Disabled, State::Hidden,
                                State::Disabled}));
  EXPECT_EQ(ControlState(program, tree, kTreeList), State::AsDefined)
      << "the tree list is not listed";
  EXPECT_EQ(ControlState(program, tree, kLocExact), State::AsDefined)
      << "the check box is not listed";
  EXPECT_FALSE(program.Press(tree, kUserDefinedButton));
  EXPECT_FALSE(program.FindWindow("Jorva:brwBAT").has_value());
  EXPECT_FALSE(program.Press(tree, kHideTreeButton));
  // Close answers true although the window stays: the checks below find it still open and not
  // hidden. With the hide button disabled, the close box must not become another way to hide the
  // tree.
  ASSERT_TRUE(program.Close(tree));
  EXPECT_FALSE(program.Type(tree, kLocFind, "Prestamos"));
  EXPECT_FALSE(program.Snapshot(tree)->hidden)
      << "neither the hide button nor the close box hides it";
  EXPECT_TRUE(program.Display().IsOpen(tree));
  // The check box still takes input despite the rule that names it, since unlisted controls are
  // never asked about.
  EXPECT_TRUE(program.Check(tree, kLocExact, true));
  // Exactly five lines, in table order; the three rules without effect leave no trace.
  EXPECT_EQ(Matching(fixture.TraceWords(), "access Tobri:TreeApp"),
            (std::vector<std::string>{
                "access Tobri:TreeApp ?Button1 disabled", "access Tobri:TreeApp ?Button7 hidden",
                "access Tobri:TreeApp ?Button8 disabled", "access Tobri:TreeApp ?loc:find hidden",
                "access Tobri:TreeApp ?Button4 disabled"}));
  EXPECT_EQ(fixture.Finish(), 0);
}

// What each user of the demo store, as the main command makes it, sees of the two windows.
struct DemoUser {
  const char* user;
  const char* group;
  State definidos_por_usuario;
  State configurar_impresora;
  std::vector<std::string> traced;
};

// GoogleTest finds this overload through the argument's namespace and shows a failing row by its
// user, such as "clerk".
void PrintTo(const DemoUser& user, std::ostream* out) { *out << user.user; }

class DemoUserTest : public ::testing::TestWithParam<DemoUser> {};

TEST_P(DemoUserTest, SeesTheWindowsAsTheGroupsRulesSay) {
  const DemoUser& user = GetParam();
  ProgramFixture fixture;
  fixture.MakeDemoStore();
  auto& program = fixture.Start(Login(user.user, user.user, "1", user.group));
  const rt::WindowId frame = fixture.Window("Tobri:Frame");
  const rt::WindowId tree = fixture.Window("Tobri:TreeApp");

  // Everything starts as defined and only the entry that the groups' rules may touch is replaced,
  // so a restriction anywhere else fails the comparison. Index 1 is "?PrintSetup", because
  // FrameStates skips the entry before it.
  std::vector<State> frame_states(14, State::AsDefined);
  frame_states[1] = user.configurar_impresora;
  EXPECT_EQ(FrameStates(program, frame), frame_states);
  std::vector<State> tree_states(5, State::AsDefined);
  // Index 0 is "?Button1", the button pressed below as kUserDefinedButton.
  tree_states[0] = user.definidos_por_usuario;
  EXPECT_EQ(TreeStates(program, tree), tree_states);

  const auto words = fixture.TraceWords();
  EXPECT_EQ(Matching(words, "access Tobri:"), user.traced);
  EXPECT_EQ(Matching(words, "controls Tobri:Frame 15").size(), 1u);
  EXPECT_EQ(Matching(words, "controls Tobri:TreeApp 5").size(), 1u);

  // The press has to come before the search for Jorva:brwBAT, the window that this button starts.
  // Where the button is disabled or hidden, the press is refused and no such window may exist.
  EXPECT_EQ(program.Press(tree, kUserDefinedButton),
            user.definidos_por_usuario == State::AsDefined);
  EXPECT_EQ(program.FindWindow("Jorva:brwBAT").has_value(),
            user.definidos_por_usuario == State::AsDefined);
  EXPECT_EQ(fixture.Finish(), 0);
}

// The three groups cover the three outcomes for "?Button1": as defined for ADM, disabled for USR
// and hidden for INV. Only INV is restricted in the frame too, and its frame line comes first,
// following the order in which the windows open. The user names also serve as test names, so they
// must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Demo, DemoUserTest,
    ::testing::Values(DemoUser{"admin", "ADM", State::AsDefined, State::AsDefined, {}},
                      DemoUser{"clerk",
                               "USR",
                               State::Disabled,
                               State::AsDefined,
                               {"access Tobri:TreeApp ?Button1 disabled"}},
                      DemoUser{"guest",
                               "INV",
                               State::Hidden,
                               State::Disabled,
                               {"access Tobri:Frame ?PrintSetup disabled",
                                "access Tobri:TreeApp ?Button1 hidden"}}),
    [](const ::testing::TestParamInfo<DemoUser>& row) { return std::string(row.param.user); });

}  // namespace
}  // namespace tobri::testing
