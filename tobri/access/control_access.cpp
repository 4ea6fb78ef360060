/*
 * Lists a window's controls and restricts them by the security library's rules. One call per
 * window tells whether the procedure has rules at all; if so, each control gets its own query,
 * whose two-character answer is turned into a restriction and applied to the field.
 */
#include "tobri/access/control_access.h"

#include <string>

#include "platform/runtime/core/trace.h"
#include "platform/runtime/text/codepage.h"
#include "platform/runtime/text/text_bytes.h"
#include "platform/runtime/window/window.h"

namespace tobri {
namespace {

// A one-character text read as a number is 1 only when that character is the digit one.
bool ReadsAsOne(const rt::FixedText<1>& flag) { return flag.At(1) == '1'; }

// The first two characters of the answer; a shorter answer leaves the missing ones blank.
void TakeAnswer(std::string_view answer, ControlAnswer& into) {
  into.SCCNOEJEC.Set(answer.substr(0, 1));
  // The length check matters for an empty answer, where substr(1, 1) would throw.
  into.SCCVER.Set(answer.size() > 1 ? answer.substr(1, 1) : std::string_view());
}

enum class Restriction { None, Disable, Hide };

// The first character selects the rule and the second refines it. "1D" or "1d" disables, and "1"
// with anything else hides. "2" disables only when the request is Change and the second character
// is not blank, so "2X" does nothing on other requests. Any other first character leaves the
// control alone.
Restriction RestrictionOf(const ControlAnswer& answer, classlib::Request request) {
  const char visibility = rt::UpperCp1252(answer.SCCVER.At(1));
  switch (answer.SCCNOEJEC.At(1)) {
    case '1':
      return visibility == 'D' ? Restriction::Disable : Restriction::Hide;
    case '2':
      return request == classlib::Request::Change && !answer.SCCVER.IsBlank() ? Restriction::Disable
                                                                              : Restriction::None;
    default:
      return Restriction::None;
  }
}

}  // namespace

void ApplyControlAccess(rt::Window& window, std::string_view procedure, classlib::Request request,
                        std::span<const ListedControl> controls, AccessData& data) {
  // Emptied first, so that a repeated call does not list the controls twice.
  data.KEVQUEUECTL.Free();
  const std::string application(kev::APLICACION.Raw());
  const std::string procedure_name(procedure);
  data.control_rules_flag.Set(kev55::LEERSPR(application, procedure_name));
  const bool rules = ReadsAsOne(data.control_rules_flag);
  for (const ListedControl& control : controls) {
    data.KEVQUEUECTL.Buffer().NOMBRECONTROL.Set(rt::TrimBlanks(control.name));
    // Appended before the rules are consulted, so the list is complete even for a procedure
    // without rules.
    data.KEVQUEUECTL.Append();
    if (!rules) continue;
    TakeAnswer(kev55::LEERSCC(application, procedure_name, std::string(control.name),
                              std::string(kev::GRUPO.Raw())),
               data.answer);
    switch (RestrictionOf(data.answer, request)) {
      case Restriction::Disable:
        window.SetDisabled(control.field, true);
        rt::trace::Write("access", procedure, control.name, "disabled");
        break;
      case Restriction::Hide:
        window.SetHidden(control.field, true);
        rt::trace::Write("access", procedure, control.name, "hidden");
        break;
      case Restriction::None:
        break;
    }
  }
  rt::trace::Write("controls", procedure, data.KEVQUEUECTL.Count());
}

}  // namespace tobri
