/*
 * Starts the demo on the headless display, waits for it to settle, finds its two windows, and then
 * alternates a simulated action with a line that prints what a fresh snapshot shows. The actions
 * share one running program, so each sees the state the earlier ones left. Choosing exit has to
 * stay last, because Join then collects the exit code that is returned.
 */
#include "platform/demo/headless_walk.h"

#include <string>

#include "platform/demo/demo_procedures.h"
#include "platform/demo/demo_windows.h"
#include "platform/runtime/core/keycodes.h"
#include "platform/runtime/headless/headless_program.h"
#include "platform/runtime/text/codepage.h"

namespace demo {
namespace {

std::string Shown(const std::string& cp1252) { return rt::Utf8FromCp1252(cp1252); }

// The sign of a row's level carries its state and the absolute value its depth. A row with
// children at level -2 is contracted, so it prints four extra spaces and "[+] "; at level 2 it
// prints "[-] ". Rows without children get four blanks to keep the texts aligned.
void DescribeTree(std::ostream& out, const rt::ControlSnapshot& tree) {
  for (const auto& row : tree.rows) {
    if (!row.visible) continue;
    out << "    " << std::string(2 * static_cast<std::size_t>(std::labs(row.level)), ' ')
        << (row.has_children ? (row.level < 0 ? "[+] " : "[-] ") : "    ") << Shown(row.text)
        << "\n";
  }
}

}  // namespace

int WalkHeadless(std::ostream& out) {
  rt::HeadlessProgram program(&Frame);
  if (!program.WaitIdle()) {
    out << "the demo did not settle\n";
    return 1;
  }
  const auto frame = program.FindWindow(kFrameProcedure);
  const auto child = program.FindWindow(kWindowProcedure);
  if (!frame || !child) {
    out << "the demo windows did not open\n";
    return 1;
  }
  const auto frame_shown = program.Snapshot(*frame);
  out << "frame \"" << Shown(frame_shown->caption) << "\" opened with menus:";
  for (const auto& menu : frame_shown->menus) out << " " << Shown(menu.text);
  out << "; status bar of " << frame_shown->status_zones.size() << " zones: \""
      << Shown(frame_shown->status_texts.at(0)) << "\"\n";

  // Takes a new snapshot at each call and returns the control by value, so its rows outlive the
  // temporary snapshot.
  const auto tree = [&] { return *program.Snapshot(*child)->Control(kTree); };
  out << "window \"" << Shown(program.Snapshot(*child)->caption) << "\" opened on thread "
      << program.Snapshot(*child)->thread << " with " << program.Snapshot(*child)->controls.size()
      << " controls; its tree shows:\n";
  DescribeTree(out, tree());

  program.Expand(*child, kTree, 1);
  out << "expanded \"Administracion\":\n";
  DescribeTree(out, tree());

  program.Select(*child, kTree, 2);
  out << "selected row 2; the find entry now holds \""
      << Shown(program.Snapshot(*child)->Control(kFind)->text) << "\"\n";

  program.Type(*child, kFind, "presta");
  out << "typed \"presta\" and committed it: the entry holds \""
      << Shown(program.Snapshot(*child)->Control(kFind)->text) << "\"\n";

  program.Check(*child, kExact, true);
  out << "checked \"Exactamente\": "
      << (program.Snapshot(*child)->Control(kExact)->checked ? "on" : "off") << "\n";

  program.Press(*child, kSay);
  program.PressKey(*child, rt::key::AltF12);
  for (const auto& message : program.Display().Messages()) {
    out << "message box \"" << Shown(message.caption) << "\": " << Shown(message.text) << "\n";
  }

  program.Press(*child, kHide);
  out << "hid the window; the frame showed it again: "
      << (program.Snapshot(*child)->hidden ? "still hidden" : "visible") << "\n";

  program.Choose(*frame, kOpenAnother);
  out << "chose \"Otra ventana\": " << program.Display().OpenWindows().size() << " windows open\n";

  program.Choose(*frame, kExit);
  // Joined before the windows are counted, so the count is what remains after the program ended.
  const int code = program.Join();
  out << "chose \"Salir\": every window closed (" << program.Display().OpenWindows().size()
      << " open), exit code " << code << "\n";
  return code;
}

}  // namespace demo
