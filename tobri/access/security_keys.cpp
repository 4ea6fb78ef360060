/*
 * Handles the two security keys of a window: Alt+F11 passes its procedure to the procedure record,
 * and Alt+F12 asks whether to define its security and, after a rights check, opens the definition.
 * A window must first alert the keys, then route its alert events through TakeSecurityKey.
 */
#include "tobri/access/security_keys.h"

#include <algorithm>
#include <string>

#include "platform/runtime/core/keycodes.h"
#include "platform/runtime/core/message_box.h"
#include "platform/runtime/window/window.h"

namespace tobri {
namespace {

using classlib::Level;

constexpr std::string_view kProgramCode = "TOBRI";
constexpr std::string_view kDefinitionProcedure = "KEV045";
// The message box style the security prompt has always asked the runtime for.
constexpr unsigned kPromptStyle = 2;

void ShowProcedureRecord(std::string_view procedure) {
  std::string converted(procedure);
  // "Tobri:Frame" becomes "Tobri_Frame"; the call below passes both spellings.
  std::replace(converted.begin(), converted.end(), ':', '_');
  kev55::O_TRAERTF(converted, std::string(kev::APLICACION.Raw()), std::string(kProgramCode),
                   std::string(procedure));
}

Level OfferDefinition(std::string_view procedure, AccessData& data, Level level) {
  const std::string text =
      "Define Seguridad en TOBRI| para el Procedimiento :| ? " + std::string(procedure);
  const std::string caption = std::string(kProgramCode) + " VERSION " + kev::CNFOPCION.Str();
  const unsigned answer =
      rt::Message(text, caption, rt::MessageIcon::Information, rt::button::Yes | rt::button::Cancel,
                  rt::button::Cancel, kPromptStyle);
  if (answer != rt::button::Yes) return Level::Notify;
  kev::PROCESO.Set(procedure);
  // The right checked is the one for the definition procedure, although PROCESO names the window's
  // procedure.
  if (kev55::O_VERIFI(kev::USUARIO.Str(), std::string(kev::APLICACION.Raw()),
                      std::string(kDefinitionProcedure)) == 0) {
    return Level::Notify;
  }
  // The control queue holds what ApplyControlAccess listed for this window.
  kev55::KEV045(data.KEVQUEUECTL, data.KEVQUEUECMP);
  return level;
}

}  // namespace

void AlertDefinitionKey(rt::Window& window) { window.Alert(rt::key::AltF12); }

void AlertRecordKey(rt::Window& window) { window.Alert(rt::key::AltF11); }

Level TakeSecurityKey(int key, std::string_view procedure, AccessData& data, Level level) {
  // Only Alt+F12 can change the level; Alt+F11 and other keys hand it back as it came.
  Level result = level;
  if (key == rt::key::AltF11) ShowProcedureRecord(procedure);
  if (key == rt::key::AltF12) result = OfferDefinition(procedure, data, level);
  return result;
}

}  // namespace tobri
