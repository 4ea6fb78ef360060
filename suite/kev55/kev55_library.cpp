#include "suite/kev55/kev55.h"

#include <memory>

#include "platform/runtime/core/trace.h"
#include "suite/qx55/login_globals.h"

namespace kev55 {
namespace {

std::unique_ptr<SecurityStore> store;

std::string Answer(std::uint8_t answer) { return std::to_string(answer); }

}  // namespace

void Init(classlib::ErrorClass&, classlib::INIClass& ini) {
  rt::trace::Write("init", "KEV55");
  const std::string file = ini.Fetch("KEV55", "Store");
  if (file.empty()) {
    rt::trace::Write("security store", "not named in TOBRI.INI");
    return;
  }
  OpenedStore opened = SecurityStore::Open(file);
  if (!opened.store) rt::trace::Write("security store refused:", opened.error);
  store = std::move(opened.store);
}

void Kill() {
  rt::trace::Write("kill", "KEV55");
  store.reset();
}

const SecurityStore* Store() { return store.get(); }

std::uint8_t O_VERIFI(std::string user, std::string application, std::string procedure) {
  const std::optional<Rights> rights = store ? store->Grant(user, application, procedure) : std::nullopt;
  const std::uint8_t answer = rights ? 1 : 0;
  // A refusal grants no right: nothing of the previous check's rights stays behind.
  const Rights given = rights.value_or(Rights{});
  kev::A_ADI = given.add;
  kev::A_MOD = given.change;
  kev::A_BOR = given.remove;
  kev::A_VERONLY = given.view_only;
  rt::trace::Write("security O_VERIFI", user, application, procedure, "->", Answer(answer));
  return answer;
}

std::string LEERSPR(std::string application, std::string procedure) {
  std::string answer = store ? store->RulesFlag(application, procedure) : std::string();
  rt::trace::Write("security LEERSPR", application, procedure, "->", answer);
  return answer;
}

std::string LEERSCC(std::string application, std::string procedure, std::string control, std::string group,
                    std::optional<std::uint8_t>) {
  std::string answer = store ? store->ControlRule(application, procedure, control, group) : std::string();
  rt::trace::Write("security LEERSCC", application, procedure, control, group, "->", answer);
  return answer;
}

}  // namespace kev55
