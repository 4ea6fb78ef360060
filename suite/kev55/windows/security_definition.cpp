/*
 * Lets the user edit, for each group, the rules of one procedure's controls and the flag that puts
 * them to use. RunSecurityDefinition builds the window and its state together, Load fills the
 * state from the store, and the controller then works on that state alone until Save. Picks in the
 * lists change the chosen rules in memory and rewrite the affected row. Save compares chosen with
 * stored rules and sends the differences of all groups in one call.
 */
#include "suite/kev55/windows/security_definition.h"

#include <memory>

#include "platform/classlib/window_manager.h"
#include "platform/runtime/core/message_box.h"
#include "platform/runtime/core/trace.h"
#include "platform/runtime/window/window.h"
#include "suite/kev55/windows/library_window.h"
#include "suite/kev55/windows/rule_choice.h"
#include "suite/kev55/windows/text_row.h"
#include "suite/kev55/windows/window_fields.h"

namespace kev55 {
namespace {

using classlib::Level;
using rt::ControlKind;

constexpr std::string_view kCaption = "Definici\xF3n de Seguridad";
// Only the layout is set here. The rows of the four lists and the check box's value come from the
// bindings made in DefinitionWindowRun.
rt::WindowDefinition DefinitionWindow(std::string_view procedure) {
  rt::WindowDefinition window = LibraryWindow("KEV045", std::string(kCaption), {260, 212});
  window.controls = {
      {.field = kDefinitionProcedure,
       .name = "?Procedimiento",
       .kind = ControlKind::Prompt,
       .at = {8, 6, 244, 10},
       .text = "Procedimiento: " + std::string(procedure)},
      {.field = kDefinitionRulesFlag,
       .name = "?ReglasPorControl",
       .kind = ControlKind::CheckBox,
       .at = {8, 20, 244, 10},
       .text = "&Aplicar las reglas por control de este procedimiento",
       .help = "Sin marcar, ninguna regla por control se aplica"},
      {.field = kDefinitionGroupPrompt,
       .name = "?GrupoEtiqueta",
       .kind = ControlKind::Prompt,
       .at = {8, 38, 50, 10},
       .text = "Gr&upo:"},
      {.field = kDefinitionGroups,
       .name = "?Grupo",
       .kind = ControlKind::DropList,
       .at = {60, 36, 100, 12},
       .format = "100L(2)@s20@",
       .help = "El grupo cuyas reglas se ven",
       .drop_rows = 10},
      {.field = kDefinitionControlsPrompt,
       .name = "?ControlesEtiqueta",
       .kind = ControlKind::Prompt,
       .at = {8, 54, 244, 10},
       .text = "C&ontroles de la ventana:"},
      {.field = kDefinitionControls,
       .name = "?Controles",
       .kind = ControlKind::List,
       .at = {8, 66, 244, 84},
       .format = std::string(kTextColumn),
       .help = "Cada control con su regla para el grupo"},
      {.field = kDefinitionRestrictionPrompt,
       .name = "?RestriccionEtiqueta",
       .kind = ControlKind::Prompt,
       .at = {8, 158, 50, 10},
       .text = "&Restricci\xF3n:"},
      {.field = kDefinitionRestriction,
       .name = "?Restriccion",
       .kind = ControlKind::DropList,
       .at = {60, 156, 130, 12},
       .format = "130L(2)@s30@",
       .help = "Cu\xE1ndo se restringe el control elegido",
       .drop_rows = 3},
      {.field = kDefinitionVisibilityPrompt,
       .name = "?VisibilidadEtiqueta",
       .kind = ControlKind::Prompt,
       .at = {8, 174, 50, 10},
       .text = "&Visibilidad:"},
      {.field = kDefinitionVisibility,
       .name = "?Visibilidad",
       .kind = ControlKind::DropList,
       .at = {60, 172, 130, 12},
       .format = "130L(2)@s20@",
       .help = "Si el control restringido se oculta o se ve deshabilitado",
       .drop_rows = 2},
      {.field = kDefinitionSave,
       .name = "?Guardar",
       .kind = ControlKind::Button,
       .at = {146, 192, 52, 14},
       .text = "&Guardar"},
      {.field = kDefinitionCancel,
       .name = "?Cancelar",
       .kind = ControlKind::Button,
       .at = {202, 192, 52, 14},
       .text = "&Cancelar"},
  };
  return window;
}

// One group's rules for the listed controls: as the store holds them, and as edited.
struct GroupRules {
  std::string group;
  // Both vectors run parallel to the subject's controls: index i is the rule of controls[i].
  // CurrentChoice, RowText and Save rely on their having that same length.
  std::vector<RuleChoice> stored;
  std::vector<RuleChoice> chosen;
};

// The bars separate what failed, why, and what became of the edits. The last part holds because
// Save sets no response after a failure, so the window stays open with the chosen rules untouched.
std::string SaveFailure(Fault fault) {
  std::string why;
  switch (fault) {
    case Fault::Locked:
      why = "Otro programa est\xE1 modificando la seguridad en este momento; intente de nuevo.";
      break;
    case Fault::ReadOnly:
      why = "La base de seguridad es de solo lectura.";
      break;
    case Fault::Full:
      why = "No queda espacio en el disco de la base de seguridad.";
      break;
    default:
      why = "La base de seguridad no acept\xF3 el cambio.";
      break;
  }
  return "No se pudo guardar la definici\xF3n de seguridad.|" + why +
         "|Nada se guard\xF3; sus cambios siguen en esta ventana.";
}

// Everything the window shows and edits, on the heap: a window thread's stack is small.
struct DefinitionState {
  // Only references are kept, so the store and the subject must outlive the state. Nothing is read
  // yet; that is Load's work.
  DefinitionState(SecurityStore& the_store, const DefinitionSubject& the_subject)
      : store(the_store), subject(the_subject) {}

  SecurityStore& store;
  const DefinitionSubject& subject;
  std::vector<GroupRules> groups;
  // Bound to the check box as a byte, 1 when marked. Save reads it directly, so no event handler
  // is needed for the box.
  std::uint8_t rules_flag = 0;
  // Counts from 0, while the rows of the group list count from 1.
  std::size_t group = 0;

  // The queues are declared before the bindings that refer to them, so they are built first and
  // destroyed last.
  rt::Queue<TextRow> group_rows;
  rt::Queue<TextRow> control_rows;
  rt::Queue<TextRow> restriction_rows;
  rt::Queue<TextRow> visibility_rows;
  rt::QueueBinding<TextRow> group_binding{group_rows};
  rt::QueueBinding<TextRow> control_binding{control_rows};
  rt::QueueBinding<TextRow> restriction_binding{restriction_rows};
  rt::QueueBinding<TextRow> visibility_binding{visibility_rows};
};

// Reads what the store holds for the subject; why not, when it cannot be read.
Status Load(DefinitionState& state) {
  const DefinitionSubject& subject = state.subject;
  std::vector<std::string> groups;
  std::vector<ControlRuleEntry> rules;
  // Groups and rules are both read into local lists before the state is touched, so a failed read
  // leaves no half-filled groups behind.
  if (Status read = state.store.Groups(groups); !read.Ok()) return read;
  if (Status read = state.store.ControlRulesOf(subject.application, subject.procedure, rules);
      !read.Ok()) {
    return read;
  }
  state.rules_flag = state.store.RulesFlag(subject.application, subject.procedure) == "1" ? 1 : 0;
  for (const std::string& group : groups) {
    // Each control starts with no restriction, which is what a control without a stored rule
    // keeps.
    GroupRules group_rules{group, std::vector<RuleChoice>(subject.controls.size()), {}};
    for (const ControlRuleEntry& rule : rules) {
      if (rule.group != group) continue;
      for (std::size_t i = 0; i < subject.controls.size(); ++i) {
        // Names must match exactly. A stored rule for a control that is not listed is left out of
        // the window, and therefore also out of what Save sends. If two rules name the same
        // control, the later one is shown.
        if (subject.controls[i] == rule.control) {
          group_rules.stored[i] = ChoiceOf(rule.restriction, rule.visibility);
        }
      }
    }
    // Starting from equal copies, any difference found by Save comes from an edit.
    group_rules.chosen = group_rules.stored;
    state.groups.push_back(std::move(group_rules));
    AppendRow(state.group_rows, group);
  }
  // The rows must follow the values of the enum, because the row number is cast to Restriction and
  // back: row 1 is None, 2 Always, 3 WhileChanging. The visibility rows below follow the same
  // rule.
  for (Restriction restriction :
       {Restriction::None, Restriction::Always, Restriction::WhileChanging}) {
    AppendRow(state.restriction_rows, std::string(RestrictionWords(restriction)));
  }
  for (Visibility visibility : {Visibility::Hidden, Visibility::Disabled}) {
    AppendRow(state.visibility_rows, std::string(VisibilityWords(visibility)));
  }
  return Status::Done();
}

class DefinitionController final : public classlib::WindowManager {
 public:
  DefinitionController(rt::Window& window, DefinitionState& state)
      : WindowManager(window), state_(state) {}

  Level Init() override {
    const Level level = WindowManager::Init();
    if (level != Level::Benign) return level;
    SetFirstField(kDefinitionGroups);
    Open();
    // This comes after Open because it selects rows in the window's lists and asks which are
    // selected. The focus is set last, so that the person starts at the group list whatever those
    // selections did.
    ShowGroup();
    GetWindow().Focus(kDefinitionGroups);
    return Level::Benign;
  }

  Level TakeAccepted() override {
    const Level level = WindowManager::TakeAccepted();
    rt::Window& window = GetWindow();
    switch (CurrentEvent().field) {
      case kDefinitionGroups:
        // If no row is selected, 0 - 1 becomes the largest size_t. CurrentGroup finds that out of
        // range and gives null, so the window shows its controls without rules.
        state_.group = static_cast<std::size_t>(window.Selected(kDefinitionGroups) - 1);
        ShowGroup();
        break;
      case kDefinitionRestriction:
        ChooseRestriction(window.Selected(kDefinitionRestriction));
        break;
      case kDefinitionVisibility:
        ChooseVisibility(window.Selected(kDefinitionVisibility));
        break;
      case kDefinitionSave:
        Save();
        break;
      case kDefinitionCancel:
        SetResponse(classlib::Response::Cancelled);
        break;
      default:
        break;
    }
    return level;
  }

  Level TakeNewSelection() override {
    const Level level = WindowManager::TakeNewSelection();
    // A move in the list of controls edits nothing; it only brings the two lists below in line
    // with the newly chosen control. Their own picks arrive through TakeAccepted.
    if (CurrentEvent().field == kDefinitionControls) ShowControl();
    return level;
  }

 private:
  GroupRules* CurrentGroup() {
    return state_.group < state_.groups.size() ? &state_.groups[state_.group] : nullptr;
  }

  // The chosen control's rule in the current group, or null when no control is chosen.
  RuleChoice* CurrentChoice() {
    // The pointer leads into the chosen rules, so writing through it is the edit itself. The row
    // is checked against both ends before 1 is taken from it.
    GroupRules* group = CurrentGroup();
    const int row = GetWindow().Selected(kDefinitionControls);
    if (group == nullptr || row < 1 || static_cast<std::size_t>(row) > group->chosen.size()) {
      return nullptr;
    }
    return &group->chosen[static_cast<std::size_t>(row) - 1];
  }

  std::string RowText(std::size_t index) {
    const std::string& name = state_.subject.controls[index];
    const GroupRules* group = CurrentGroup();
    // Gives "?Boton1: Siempre, oculto", or the bare name when there is no group.
    return group == nullptr ? name : name + ": " + Describe(group->chosen[index]);
  }

  // A selection made here moves the focus to its list; the person's focus stays where it was.
  void SelectKeepingFocus(int field, int row) {
    rt::Window& window = GetWindow();
    const int focus = window.FocusField();
    window.Select(field, row);
    window.Focus(focus);
  }

  // Run at the opening and again for each group picked. Each row's text contains the group's rule,
  // so all rows are rebuilt.
  void ShowGroup() {
    rt::Window& window = GetWindow();
    state_.control_rows.Free();
    for (std::size_t i = 0; i < state_.subject.controls.size(); ++i) {
      AppendRow(state_.control_rows, RowText(i));
    }
    const bool any_group = CurrentGroup() != nullptr;
    window.SetDisabled(kDefinitionGroups, !any_group);
    window.SetDisabled(kDefinitionControls, !any_group);
    if (any_group) SelectKeepingFocus(kDefinitionGroups, static_cast<int>(state_.group) + 1);
    // The first control is chosen only when none is, so a person who changes groups stays on the
    // same control and can compare its rules.
    if (any_group && window.Selected(kDefinitionControls) < 1 && !state_.subject.controls.empty()) {
      SelectKeepingFocus(kDefinitionControls, 1);
    }
    // Needed even when the selected row has not moved, since the same control may have another
    // rule in the new group.
    ShowControl();
  }

  void ShowControl() {
    rt::Window& window = GetWindow();
    const RuleChoice* choice = CurrentChoice();
    window.SetDisabled(kDefinitionRestriction, choice == nullptr);
    // The visibility can be picked only for Always: without a restriction it has no effect, and
    // WhileChanging allows nothing but disabling.
    window.SetDisabled(kDefinitionVisibility,
                       choice == nullptr || choice->restriction != Restriction::Always);
    if (choice == nullptr) return;
    // The enum values are the row numbers, so Always, which is 2, selects the second row.
    SelectKeepingFocus(kDefinitionRestriction, static_cast<int>(choice->restriction));
    SelectKeepingFocus(kDefinitionVisibility, static_cast<int>(choice->visibility));
  }

  // Both callers have already found a current choice, so a row is selected and its number is at
  // least 1. The queue counts rows from 1 and RowText counts controls from 0.
  void ShowChangedRow() {
    const int row = GetWindow().Selected(kDefinitionControls);
    state_.control_rows.Row(static_cast<std::size_t>(row)).text =
        RowText(static_cast<std::size_t>(row) - 1);
    // Brings the visibility list along after a change of restriction: picking "Al modificar un
    // registro" moves it to "Deshabilitado" and disables it.
    ShowControl();
  }

  // `row` is the picked row of the restriction list, whose rows follow the values of Restriction.
  void ChooseRestriction(int row) {
    RuleChoice* choice = CurrentChoice();
    // The range is checked before the cast, so a row outside the list never becomes a Restriction
    // without a name.
    if (choice == nullptr || row < 1 || row > static_cast<int>(Restriction::WhileChanging)) return;
    const auto restriction = static_cast<Restriction>(row);
    choice->restriction = restriction;
    // A rule that holds while a record is changed can only disable its control.
    if (restriction == Restriction::WhileChanging) choice->visibility = Visibility::Disabled;
    ShowChangedRow();
  }

  // `row` is the picked row of the visibility list, whose rows follow the values of Visibility.
  void ChooseVisibility(int row) {
    RuleChoice* choice = CurrentChoice();
    // The restriction is checked here as well as by disabling the list, so a late event cannot
    // give a WhileChanging rule the visibility Hidden.
    if (choice == nullptr || choice->restriction != Restriction::Always || row < 1 ||
        row > static_cast<int>(Visibility::Disabled)) {
      return;
    }
    choice->visibility = static_cast<Visibility>(row);
    ShowChangedRow();
  }

  void Save() {
    const DefinitionSubject& subject = state_.subject;
    std::vector<ControlRuleEntry> changes;
    // All groups are gone through, not just the one on show, because edits made before switching
    // groups are still waiting to be saved.
    for (const GroupRules& group : state_.groups) {
      for (std::size_t i = 0; i < subject.controls.size(); ++i) {
        if (group.chosen[i] == group.stored[i]) continue;
        // A control changed from no restriction to Always and Hidden is sent as "1" and "S". One
        // set back to no restriction is sent with both strings empty, which asks the store to
        // remove the rule.
        StoredRule rule = StoredRuleOf(group.chosen[i]);
        changes.push_back({subject.application, subject.procedure, subject.controls[i], group.group,
                           std::move(rule.restriction), std::move(rule.visibility)});
      }
    }
    // The call is made even when no rule has changed, since the flag alone may have.
    const Status saved = state_.store.SaveDefinition(subject.application, subject.procedure,
                                                     state_.rules_flag == 1 ? "1" : "0", changes);
    if (saved.Ok()) {
      rt::trace::Write("security definition saved", subject.procedure);
      SetResponse(classlib::Response::Completed);
      return;
    }
    // The window stays open, and stored is left as it was loaded, so another try sends the same
    // differences again.
    rt::trace::Write("security definition not saved", subject.procedure);
    rt::Message(SaveFailure(saved.GetKind()), kCaption, rt::MessageIcon::Exclamation,
                rt::button::Ok, rt::button::Ok);
  }

  DefinitionState& state_;
};

// Members are built in the order they are declared: the controller takes the window and the state,
// so both must come before it, and on destruction it goes first.
struct DefinitionWindowRun {
  DefinitionWindowRun(SecurityStore& store, const DefinitionSubject& subject)
      : state(store, subject),
        window(DefinitionWindow(subject.procedure), "KEV045"),
        controller(window, state) {
    // The state is still empty here. The bindings refer to its byte and queues, so what Load puts
    // there later is what the window shows.
    window.BindByte(kDefinitionRulesFlag, state.rules_flag);
    window.BindList(kDefinitionGroups, state.group_binding);
    window.BindList(kDefinitionControls, state.control_binding);
    window.BindList(kDefinitionRestriction, state.restriction_binding);
    window.BindList(kDefinitionVisibility, state.visibility_binding);
  }

  DefinitionState state;
  rt::Window window;
  DefinitionController controller;
};

}  // namespace

void RunSecurityDefinition(SecurityStore& store, const DefinitionSubject& subject) {
  // On the heap for the same reason as the state it holds.
  const auto run = std::make_unique<DefinitionWindowRun>(store, subject);
  // Loading has to come between building and running: the controller's Init already shows the
  // first group. If it fails, the person gets the store's reason and the window is never run.
  if (const Status loaded = Load(run->state); !loaded.Ok()) {
    rt::trace::Write("security definition unreadable", subject.procedure, loaded.Error());
    rt::Message("No se pudo leer la definici\xF3n de seguridad de " + subject.procedure + ".|" +
                    loaded.Error(),
                kCaption, rt::MessageIcon::Exclamation, rt::button::Ok, rt::button::Ok);
    return;
  }
  // Returns when the window has closed, so the store and subject passed by the caller are in use
  // until then.
  run->controller.Run();
}

}  // namespace kev55
