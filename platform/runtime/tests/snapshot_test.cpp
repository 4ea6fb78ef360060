// Who may use a control or a menu entry is read off the snapshot: the window's own input filter and
// the headless driver both ask it.
#include "platform/runtime/window/snapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace rt {
namespace {

// `kInTab` lies in `kTab`, which lies in `kSheet`. No control has the number of `kNamesNothing`,
// so it serves both as the parent of `kOrphan` and as a field to ask for in vain.
enum Field { kSheet = 1, kTab = 2, kInTab = 3, kAlone = 4, kOrphan = 5, kNamesNothing = 99 };
enum MenuField { kFile = -1, kOpen = -2, kTools = -3, kSort = -4, kSeparator = -5 };

// A parent of 0 puts the control directly into the window, which ends the chain.
ControlSnapshot MakeControl(int field, int parent = 0) {
  return ControlSnapshot(ControlDefinition{.field = field, .parent = parent});
}

MenuItemSnapshot MenuEntry(int field, std::vector<MenuItemSnapshot> items = {}) {
  MenuItemSnapshot entry;
  entry.field = field;
  entry.items = std::move(items);
  return entry;
}

// Every case starts from this window with no flag set but the separator's: a chain three controls
// deep, one control without a parent, one whose parent does not exist, and two menus.
WindowSnapshot ShownWindow() {
  WindowSnapshot window;
  window.controls = {MakeControl(kSheet), MakeControl(kTab, kSheet), MakeControl(kInTab, kTab),
                     MakeControl(kAlone), MakeControl(kOrphan, kNamesNothing)};
  window.menus = {MenuEntry(kFile, {MenuEntry(kOpen), MenuEntry(kSeparator)}),
                  MenuEntry(kTools, {MenuEntry(kSort)})};
  window.menus[0].items[1].separator = true;
  return window;
}

// `hidden` and `disabled` hold the field whose flag the case sets, 0 for none. The defaults ask
// for the innermost control with nothing set, so a row spells out only what differs from that.
struct ControlCase {
  std::string name;
  int hidden = 0;
  int disabled = 0;
  bool window_hidden = false;
  int asked = kInTab;
  bool hidden_here_or_above = false;
  bool disabled_here_or_above = false;
  bool usable = true;
};

class ControlUsableTest : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlUsableTest, FollowsTheChainOfParents) {
  const ControlCase& test = GetParam();
  WindowSnapshot window = ShownWindow();
  window.hidden = test.window_hidden;
  // The result is used without a null check, so a row may name only controls that ShownWindow
  // makes.
  if (test.hidden != 0) window.Control(test.hidden)->hidden = true;
  if (test.disabled != 0) window.Control(test.disabled)->disabled = true;
  // An unknown field gives null and there is no control to ask the two chain questions about.
  // ControlUsable takes the number itself and has to answer false.
  if (const ControlSnapshot* control = window.Control(test.asked)) {
    EXPECT_EQ(window.HiddenHereOrAbove(*control), test.hidden_here_or_above);
    EXPECT_EQ(window.DisabledHereOrAbove(*control), test.disabled_here_or_above);
  }
  EXPECT_EQ(window.ControlUsable(test.asked), test.usable);
}

// A flag works downwards only: with `kTab` hidden, asking for `kInTab` finds it through the
// parent, while hiding `kInTab` leaves `kTab` usable. A hidden window makes its controls unusable,
// yet HiddenHereOrAbove stays false, as it covers the controls alone. For `kOrphan` the parent 99
// is not found, so the chain ends there and the control counts as usable.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlUsableTest,
    ::testing::Values(
        ControlCase{.name = "Free"},
        ControlCase{.name = "HiddenItself",
                    .hidden = kInTab,
                    .hidden_here_or_above = true,
                    .usable = false},
        ControlCase{.name = "DisabledItself",
                    .disabled = kInTab,
                    .disabled_here_or_above = true,
                    .usable = false},
        ControlCase{
            .name = "TabHidden", .hidden = kTab, .hidden_here_or_above = true, .usable = false},
        ControlCase{.name = "SheetDisabled",
                    .disabled = kSheet,
                    .disabled_here_or_above = true,
                    .usable = false},
        ControlCase{.name = "ChildHiddenNotParent", .hidden = kInTab, .asked = kTab},
        ControlCase{.name = "OtherControlHidden", .hidden = kAlone, .disabled = kAlone},
        ControlCase{.name = "WindowHidden", .window_hidden = true, .usable = false},
        ControlCase{.name = "NoSuchControl", .asked = kNamesNothing, .usable = false},
        ControlCase{.name = "ParentNamesNoControl", .asked = kOrphan}),
    [](const auto& tested) { return tested.param.name; });

// As with the controls, 0 sets no flag, and the defaults ask for `kOpen` in an untouched window.
struct MenuCase {
  std::string name;
  int hidden = 0;
  int disabled = 0;
  int asked = kOpen;
  bool usable = true;
};

class MenuEntryUsableTest : public ::testing::TestWithParam<MenuCase> {};

// What links an entry to its menu here is its place in the menu's `items`, not a parent number.
TEST_P(MenuEntryUsableTest, FollowsTheMenusThatHoldTheEntry) {
  const MenuCase& test = GetParam();
  WindowSnapshot window = ShownWindow();
  if (test.hidden != 0) window.MenuItem(test.hidden)->hidden = true;
  if (test.disabled != 0) window.MenuItem(test.disabled)->disabled = true;
  EXPECT_EQ(window.MenuEntryUsable(test.asked), test.usable);
}

// A flag on `kFile` reaches `kOpen` inside it, one on `kTools` does not. A separator is unusable
// with no flag set. `kAlone` is a control's positive number, which no menu entry has.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuEntryUsableTest,
    ::testing::Values(MenuCase{.name = "Free"}, MenuCase{.name = "AMenuOfTheBar", .asked = kTools},
                      MenuCase{.name = "Hidden", .hidden = kOpen, .usable = false},
                      MenuCase{.name = "Disabled", .disabled = kOpen, .usable = false},
                      MenuCase{.name = "MenuHidden", .hidden = kFile, .usable = false},
                      MenuCase{.name = "MenuDisabled", .disabled = kFile, .usable = false},
                      MenuCase{.name = "OtherMenuDisabled", .disabled = kTools},
                      MenuCase{.name = "Separator", .asked = kSeparator, .usable = false},
                      MenuCase{.name = "NoSuchEntry", .asked = kAlone, .usable = false}),
    [](const auto& tested) { return tested.param.name; });

}  // namespace
}  // namespace rt
