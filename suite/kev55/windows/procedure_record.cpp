/*
 * Shows what the store holds for one procedure in a modal window that edits nothing. Read turns
 * the rules flag, the grants and the control rules into lines of text. RecordWindow places the
 * fixed texts, and the two lists draw their rows from queues bound to them. RecordWindowRun owns
 * all of this and sets it up in the order it depends on: lines, window, bindings, controller. The
 * store is read once, before the window opens, so later changes to it do not appear.
 */
#include "suite/kev55/windows/procedure_record.h"

#include <memory>

#include "platform/classlib/window_manager.h"
#include "platform/runtime/window/window.h"
#include "suite/kev55/windows/library_window.h"
#include "suite/kev55/windows/rule_choice.h"
#include "suite/kev55/windows/text_row.h"
#include "suite/kev55/windows/window_fields.h"

namespace kev55 {
namespace {

using classlib::Level;
using rt::ControlKind;

// What the store holds for the procedure, as the window's lines.
struct RecordLines {
  std::string rules_flag;
  rt::Queue<TextRow> users;
  rt::Queue<TextRow> rules;
};

// Gives, for example, "clerk: agregar 1, modificar 1, borrar 0, solo ver 0", with the rights as
// the stored numbers.
std::string RightsText(const GrantEntry& grant) {
  return grant.user + ": agregar " + std::to_string(grant.rights.add) + ", modificar " +
         std::to_string(grant.rights.change) + ", borrar " + std::to_string(grant.rights.remove) +
         ", solo ver " + std::to_string(grant.rights.view_only);
}

// A rule "1", "S" of group USR on ?Boton1 reads "USR ?Boton1: Siempre, oculto (1S)". The stored
// values stay in parentheses because different ones can read alike: "2" without a visibility is
// described as no restriction, and the "(2)" shows what is really there.
std::string RuleText(const ControlRuleEntry& rule) {
  return rule.group + " " + rule.control + ": " +
         Describe(ChoiceOf(rule.restriction, rule.visibility)) + " (" + rule.restriction +
         rule.visibility + ")";
}

void Read(const SecurityStore& store, const ProcedureEntry& procedure, RecordLines& lines) {
  const std::string flag = store.RulesFlag(procedure.application, procedure.procedure);
  // Any flag other than "1", an empty one included, reads as rules not applied.
  lines.rules_flag =
      flag == "1" ? "Reglas por control: se aplican" : "Reglas por control: no se aplican";
  std::vector<GrantEntry> grants;
  // Grants and rules are read separately, so when one cannot be read its list says so in a single
  // row and the other is still filled. A procedure with no grants gives an empty list, not this
  // message.
  if (store.GrantsOf(procedure.application, procedure.procedure, grants).Ok()) {
    for (const GrantEntry& grant : grants) AppendRow(lines.users, RightsText(grant));
  } else {
    AppendRow(lines.users, "No se pudieron leer los usuarios.");
  }
  std::vector<ControlRuleEntry> rules;
  if (store.ControlRulesOf(procedure.application, procedure.procedure, rules).Ok()) {
    for (const ControlRuleEntry& rule : rules) AppendRow(lines.rules, RuleText(rule));
  } else {
    AppendRow(lines.rules, "No se pudieron leer las reglas.");
  }
}

// The procedure's texts and the flag line are copied into the definition, so the lines must have
// been read by now. The list rows are not part of it and come through the bindings.
rt::WindowDefinition RecordWindow(const ProcedureEntry& procedure, const RecordLines& lines) {
  rt::WindowDefinition window =
      LibraryWindow("O_TRAERTF", "Registro del Procedimiento", {260, 222});
  window.controls = {
      {.field = kRecordProcedure,
       .name = "?Procedimiento",
       .kind = ControlKind::Prompt,
       .at = {8, 6, 244, 10},
       .text = "Procedimiento: " + procedure.procedure},
      {.field = kRecordRegistration,
       .name = "?Registro",
       .kind = ControlKind::Prompt,
       .at = {8, 18, 244, 10},
       .text = "Registro " + procedure.converted + ", programa " + procedure.program +
               ", aplicaci\xF3n " + procedure.application},
      {.field = kRecordRulesFlag,
       .name = "?ReglasPorControl",
       .kind = ControlKind::Prompt,
       .at = {8, 30, 244, 10},
       .text = lines.rules_flag},
      {.field = kRecordUsersPrompt,
       .name = "?UsuariosEtiqueta",
       .kind = ControlKind::Prompt,
       .at = {8, 46, 244, 10},
       .text = "&Usuarios que pueden ejecutarlo:"},
      {.field = kRecordUsers,
       .name = "?Usuarios",
       .kind = ControlKind::List,
       .at = {8, 58, 244, 60},
       .format = std::string(kTextColumn)},
      {.field = kRecordRulesPrompt,
       .name = "?ReglasEtiqueta",
       .kind = ControlKind::Prompt,
       .at = {8, 124, 244, 10},
       .text = "&Reglas por control de cada grupo:"},
      {.field = kRecordRules,
       .name = "?Reglas",
       .kind = ControlKind::List,
       .at = {8, 136, 244, 60},
       .format = std::string(kTextColumn)},
      {.field = kRecordClose,
       .name = "?Cerrar",
       .kind = ControlKind::Button,
       .at = {202, 202, 52, 14},
       .text = "&Cerrar"},
  };
  return window;
}

class RecordController final : public classlib::WindowManager {
 public:
  using WindowManager::WindowManager;

  Level Init() override {
    const Level level = WindowManager::Init();
    // Any other level from the base means the window is not to go on, so it is returned before
    // Open.
    if (level != Level::Benign) return level;
    SetFirstField(kRecordUsers);
    Open();
    return Level::Benign;
  }

  Level TakeAccepted() override {
    const Level level = WindowManager::TakeAccepted();
    // The response is set after the base has handled the event, and the base's level is passed on
    // unchanged.
    if (CurrentEvent().field == kRecordClose) SetResponse(classlib::Response::Completed);
    return level;
  }
};

// On the heap, together: a window thread's stack is small.
struct RecordWindowRun {
  RecordWindowRun(const SecurityStore& store, const ProcedureEntry& procedure) {
    // Reading comes first because RecordWindow copies the flag line. The window is a pointer so
    // that it can be made after this step, and the controller is one because it needs the window.
    Read(store, procedure, lines);
    window = std::make_unique<rt::Window>(RecordWindow(procedure, lines), "O_TRAERTF");
    window->BindList(kRecordUsers, users);
    window->BindList(kRecordRules, rules);
    controller = std::make_unique<RecordController>(*window);
  }

  // The order of these members matters: the bindings refer to the queues in lines, and destruction
  // runs backwards, so the controller goes before its window and the window before the rows it
  // shows.
  RecordLines lines;
  rt::QueueBinding<TextRow> users{lines.users};
  rt::QueueBinding<TextRow> rules{lines.rules};
  std::unique_ptr<rt::Window> window;
  std::unique_ptr<RecordController> controller;
};

}  // namespace

void RunProcedureRecord(const SecurityStore& store, const ProcedureEntry& procedure) {
  const auto run = std::make_unique<RecordWindowRun>(store, procedure);
  run->controller->Run();
}

}  // namespace kev55
