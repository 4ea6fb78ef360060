/*
 * Describes the sibling program's window as data and hands it to the module window runner. The
 * program and login texts arrive as UTF-8 and are converted to Windows-1252, the code page in
 * which the literals here are written.
 */
#include "suite/siblings/sibling_window.h"

#include <string>

#include "platform/runtime/text/codepage.h"
#include "suite/modules/module_window.h"

namespace siblings {

rt::WindowDefinition SiblingWindow(const SiblingProgram& program, const Login& login) {
  rt::WindowDefinition window;
  window.label = std::string(program.name);
  window.kind = rt::WindowKind::MdiChild;
  window.caption = rt::Cp1252FromUtf8(program.subject);
  window.size = {180, 80};
  window.font = {"MS Sans Serif", 8, 400};
  const auto prompt = [&window](int field, std::string name, int line, std::string text) {
    window.controls.push_back({.field = field,
                               .name = std::move(name),
                               .kind = rt::ControlKind::Prompt,
                               .at = {8, 8 + 11 * line, 164, 10},
                               .text = std::move(text)});
  };
  prompt(kProgramPrompt, "?Programa", 0, "Programa " + rt::Cp1252FromUtf8(program.name));
  prompt(kUserPrompt, "?Usuario", 1, "Usuario " + rt::Cp1252FromUtf8(login.user));
  prompt(kGroupPrompt, "?Grupo", 2, "Grupo " + rt::Cp1252FromUtf8(login.group));
  // The literal is split after \xED because the "a" that follows is a hex digit and would be taken
  // into the escape.
  prompt(kCompanyPrompt, "?Compania", 3,
         "Compa\xF1\xED"
         "a " +
             rt::Cp1252FromUtf8(login.company));
  // Its right edge, 126 + 46 = 172, lines up with that of the prompts, 8 + 164.
  window.controls.push_back({.field = kCloseButton,
                             .name = "?Cerrar",
                             .kind = rt::ControlKind::Button,
                             .at = {126, 60, 46, 14},
                             .text = "&Cerrar"});
  return window;
}

void ShowSiblingWindow(const SiblingProgram& program, const Login& login) {
  // The runner gets the same field number as the button above; the two must agree for that button
  // to be the one that closes the window.
  modules::RunClosableWindow(SiblingWindow(program, login), program.name, kCloseButton, nullptr);
}

}  // namespace siblings
