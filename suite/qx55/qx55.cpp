#include "suite/qx55/qx55.h"

#include <algorithm>
#include <limits>

#include "platform/runtime/core/message_box.h"
#include "platform/runtime/core/trace.h"
#include "suite/kev55/kev55.h"
#include "suite/kev55/library_store.h"
#include "suite/kev55/store/security_store.h"
#include "suite/qx55/login_globals.h"
#include "suite/qx55/store_problem_text.h"

namespace qx55 {
namespace {

// One message for every refusal of the login's values, so that it never tells which value was
// wrong.
constexpr const char* kRefusedText =
    "El usuario, la contrase\xF1"
    "a o la compa\xF1\xED"
    "a no son v\xE1lidos.|Verifique sus datos de ingreso.";
constexpr const char* kRefusedCaption = "Ingreso al sistema";

void Refuse(std::string_view text) {
  kev::PASO.Set("0");
  rt::Message(text, kRefusedCaption, rt::MessageIcon::Hand, rt::button::Ok, rt::button::Ok);
}

}  // namespace

void Init(classlib::ErrorClass&, classlib::INIClass&) { rt::trace::Write("init", "QX55"); }

void Kill() { rt::trace::Write("kill", "QX55"); }

// A store that did not open is no one's wrong value: its message says what the administrator has
// to mend, and is shown whoever logs in.
void VALIDAR() {
  if (const kev55::StoreProblem* problem = kev55::Problem()) {
    Refuse(StoreProblemText(*problem));
    return;
  }
  const std::optional<kev55::LoginValues> values =
      kev55::VerifyLogin(kev::USUARIO.View(), kev::PASSWORD.View(), kev::COMPANIA.View(),
                         kev::GRUPO.Trimmed(), kev::APLICACION.Trimmed());
  const kev55::SecurityStore* store = kev55::Store();
  if (!values || store == nullptr) {
    Refuse(kRefusedText);
    return;
  }
  kev::EMPRESA.Set(values->company_name);
  kev::NIT.Set(values->nit);
  kev::PATH.Set(values->data_path);
  kev::PATHDLL.Set(values->library_path);
  kev::TIMER = static_cast<std::int32_t>(
      std::clamp<long>(values->timer, 0, std::numeric_limits<std::int32_t>::max()));
  kev::TEXTFRAME.Set(values->title_style);
  kev::FONDO = values->wallpaper;
  kev::CNFOPCION.Set(values->version);
  kev::OCULTAARBOL.Set(values->hide_tree);
  kev55::LeaveRights(
      store->Grant(kev::USUARIO.View(), kev::APLICACION.Raw(), kev::PROCESO.Get().Trimmed()));
}

}  // namespace qx55
