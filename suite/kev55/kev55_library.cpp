/*
 * Holds the process's one security store and answers the login, right and rule questions of the
 * suite from it. Init comes first: it fills either `store` or `problem` from the INI settings, and
 * Kill empties both. Each lookup of a right or rule goes through a helper that asks the thread's
 * `opening` snapshot when there is one, else the store, else gives an empty answer, so without a
 * store no right is granted. OpeningReads sets and clears that snapshot pointer. The windows of
 * O_TRAERTF and KEV045 are handed the store itself, and run only for a user with a grant on
 * KEV045.
 */
#include "suite/kev55/kev55.h"
#include "suite/kev55/library_store.h"

#include <atomic>
#include <cstdio>
#include <memory>

#include "platform/runtime/core/message_box.h"
#include "platform/runtime/core/trace.h"
#include "platform/runtime/text/codepage.h"
#include "suite/kev55/server/server_connection.h"
#include "suite/kev55/server_timeout.h"
#include "suite/kev55/store/names.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/store/store_snapshot.h"
#include "suite/kev55/store_problem.h"
#include "suite/kev55/windows/procedure_record.h"
#include "suite/kev55/windows/security_definition.h"
#include "suite/modules/library_state.h"
#include "suite/modules/procedure_name_scope.h"
#include "suite/qx55/login_globals.h"

namespace kev55 {
namespace {

constexpr std::string_view kDefinitionProcedure = "KEV045";
constexpr std::string_view kRecordProcedure = "O_TRAERTF";

constinit modules::LibraryState state("KEV55");
std::unique_ptr<SecurityStore> store;
std::optional<StoreProblem> problem;

// The snapshot of the calling thread's window opening, or null outside one.
constinit thread_local const StoreSnapshot* opening = nullptr;

std::string Answer(std::uint8_t answer) { return std::to_string(answer); }

// Whether the user has been told that the store's server is lost, since it was last found.
std::atomic<bool> told_of_a_lost_server = false;

// After each procedure check: a user whose rights are refused because the server cannot be
// reached is told so once, rather than left to take it for the store's answer; once the server
// answers again, a later loss is told again.
void TellOnceOfALostServer() {
  if (!store) return;
  // The snapshot is asked when there is one, since it, not the store directly, answered the check
  // just made on this thread.
  const bool lost = opening != nullptr ? opening->LostItsServer() : store->LostItsServer();
  if (!lost) {
    told_of_a_lost_server = false;
    return;
  }
  // exchange sets the flag and gives its old value in one step, so when two threads find the
  // server lost at once, one goes on to the message and the other returns.
  if (told_of_a_lost_server.exchange(true)) return;
  rt::trace::Write("security", "server lost: nothing is granted until it answers");
  rt::Message(
      "Se perdi\xF3 la conexi\xF3n con el servidor del almac\xE9n de seguridad.|Mientras no "
      "vuelva, no se concede ning\xFAn permiso; el programa vuelve a conectarse solo.",
      "Seguridad", rt::MessageIcon::Exclamation, rt::button::Ok, rt::button::Ok);
}

std::optional<Rights> GrantNow(std::string_view user, std::string_view application,
                               std::string_view procedure) {
  if (opening != nullptr) return opening->Grant(user, application, procedure);
  return store ? store->Grant(user, application, procedure) : std::nullopt;
}

std::string RulesFlagNow(std::string_view application, std::string_view procedure) {
  if (opening != nullptr) return opening->RulesFlag(application, procedure);
  return store ? store->RulesFlag(application, procedure) : std::string();
}

std::string ControlRuleNow(std::string_view application, std::string_view procedure,
                           std::string_view control, std::string_view group) {
  if (opening != nullptr) return opening->ControlRule(application, procedure, control, group);
  return store ? store->ControlRule(application, procedure, control, group) : std::string();
}

// The library's windows show and change who may do what: only a user who may define the security
// of procedures gets them, whoever calls.
bool LoggedInUserMayDefineSecurity() {
  // Asks the store directly, even while a snapshot is open. Only the presence of a grant counts,
  // so one whose four rights are all 0 still passes. True also implies that `store` is not null,
  // which the windows' callers rely on when they dereference it.
  return store && store->Grant(kev::USUARIO.Str(), kev::APLICACION.Raw(), kDefinitionProcedure);
}

}  // namespace

void Init(classlib::ErrorClass& errors, classlib::INIClass& ini) {
  state.Init(errors, ini);
  const std::string file = ini.Fetch("KEV55", "Store");
  const std::string server = ini.Fetch("KEV55", "Server");
  // Exactly one of the two keys has to be filled: with none or both, `problem` is set and no store
  // is tried.
  if (file.empty() && server.empty()) {
    problem = UnnamedStore(ini);
  } else if (!file.empty() && !server.empty()) {
    problem = StoreNamedTwice(ini);
  } else {
    const bool on_server = !server.empty();
    // The trace and `problem` get this form; the connection string as configured goes only to
    // ConnectionStringShown and the opener.
    const std::string shown = on_server ? ConnectionStringShown(server) : file;
    OpenedStore opened =
        on_server ? SecurityStore::OpenOnServer(server) : SecurityStore::Open(file);
    if (opened.Ok()) {
      store = std::move(opened).Value();
      store->SetNotes([](std::string_view note) { rt::trace::Write("security", note); });
      if (on_server) {
        std::string warning;
        // The timeout is set whether or not ServerTimeout leaves a warning; the warning is only
        // reported.
        store->SetRequestTimeout(ServerTimeout(ini, warning));
        if (!warning.empty()) {
          std::fprintf(stderr, "tobri: %s\n", rt::Utf8FromCp1252(warning).c_str());
          rt::trace::Write("security", warning);
        }
      }
      if (on_server) {
        rt::trace::Write("security store", shown, "on its server");
      } else {
        rt::trace::Write(
            "security store", file,
            store->CheckedWholeAtOpen() ? "checked whole" : "unchanged since its last check");
      }
    } else {
      problem = StoreProblem{StoreProblem::Kind::Refused, opened.GetKind(), shown, opened.Error(),
                             on_server};
    }
  }
  if (problem) Announce(*problem);
}

void Kill() {
  state.Kill();
  // Snapshots are built on a reference to this store, so each OpeningReads has to be gone by now.
  // Pointers given out by Store() end here too.
  store.reset();
  problem.reset();
}

const SecurityStore* Store() { return store.get(); }

const StoreProblem* Problem() { return problem ? &*problem : nullptr; }

std::optional<LoginValues> VerifyLogin(std::string_view user, std::string_view password,
                                       std::string_view company, std::string_view group,
                                       std::string_view application) {
  if (!store) return std::nullopt;
  LoginAnswer answer = store->CheckLogin(user, password, company, group, application);
  // The login stands either way; the administrator hears that the trail lacks it.
  if (!answer.trail_failure.empty()) {
    std::fprintf(stderr, "tobri: the audit trail could not be written: %s\n",
                 rt::Utf8FromCp1252(answer.trail_failure).c_str());
  }
  // A refused login leaves the account as it was.
  if (answer.values) store->SetAccount(std::string(PlainName(user)));
  // The move is written out because a member of a local is not moved from on return by itself.
  return std::move(answer.values);
}

OpeningReads::OpeningReads() {
  // An empty snapshot_ marks an instance that does not own `opening`. If A lives on the thread
  // when B is made, B stops here, B's destructor then changes nothing, and the lookups stay with A
  // until A ends.
  if (opening != nullptr || !store) return;
  snapshot_ = std::make_unique<StoreSnapshot>(*store);
  opening = snapshot_.get();
}

OpeningReads::~OpeningReads() {
  // The destructor's body runs before snapshot_ is destroyed, so `opening` is cleared while the
  // snapshot still exists and is not left dangling.
  if (snapshot_) opening = nullptr;
}

void LeaveRights(const std::optional<Rights>& rights) {
  const Rights given = rights.value_or(Rights{});
  kev::A_ADI = given.add;
  kev::A_MOD = given.change;
  kev::A_BOR = given.remove;
  kev::A_VERONLY = given.view_only;
}

std::uint8_t O_VERIFI(std::string user, std::string application, std::string procedure) {
  const std::optional<Rights> rights = GrantNow(user, application, procedure);
  // Comes after the lookup, so that a loss met by this very check is told now.
  TellOnceOfALostServer();
  const std::uint8_t answer = rights ? 1 : 0;
  // A refusal grants no right: nothing of the previous check's rights stays behind.
  LeaveRights(rights);
  rt::trace::Write("security O_VERIFI", user, application, procedure, "->", Answer(answer));
  return answer;
}

std::string LEERSPR(std::string application, std::string procedure) {
  std::string answer = RulesFlagNow(application, procedure);
  rt::trace::Write("security LEERSPR", application, procedure, "->", answer);
  return answer;
}

std::string LEERSCC(std::string application, std::string procedure, std::string control,
                    std::string group, std::optional<std::uint8_t>) {
  std::string answer = ControlRuleNow(application, procedure, control, group);
  rt::trace::Write("security LEERSCC", application, procedure, control, group, "->", answer);
  return answer;
}

void O_TRAERTF(std::string converted_procedure, std::string application, std::string program,
               std::string procedure) {
  // Filled by position, in another order than the parameters: application, procedure, converted
  // procedure, program.
  const ProcedureEntry entry{PlainName(application), PlainName(procedure),
                             PlainName(converted_procedure), PlainName(program)};
  rt::trace::Write("security O_TRAERTF", entry.converted, entry.application, entry.program,
                   entry.procedure);
  if (!store) return;
  // Registration comes before the check of the user's right, so any user's call can add the
  // procedure to the catalogue. A failure is only traced, and the window may still open.
  if (const Status registered = store->RegisterProcedure(entry); !registered.Ok()) {
    rt::trace::Write("security O_TRAERTF not registered:", registered.Error());
  }
  if (!LoggedInUserMayDefineSecurity()) return;
  // Stays alive until the function returns, and so covers the whole time the window is open.
  const modules::ProcedureNameScope name(state.Errors(), kRecordProcedure);
  RunProcedureRecord(*store, entry);
}

void KEV045(rt::Queue<ControlNameRow>& controls, rt::Queue<FieldRow>& fields) {
  DefinitionSubject subject{
      PlainName(kev::APLICACION.Raw()), PlainName(kev::PROCESO.Get().Str()), {}};
  rt::trace::Write("security KEV045", subject.procedure, controls.Count(), fields.Count());
  if (!LoggedInUserMayDefineSecurity()) return;
  // Queue rows count from 1: three controls are rows 1, 2 and 3, and an empty queue leaves the
  // subject without controls.
  for (std::size_t row = 1; row <= controls.Count(); ++row) {
    subject.controls.push_back(controls.Row(row).NOMBRECONTROL.Str());
  }
  const modules::ProcedureNameScope name(state.Errors(), kDefinitionProcedure);
  RunSecurityDefinition(*store, subject);
}

}  // namespace kev55
