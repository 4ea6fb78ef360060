#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/classlib/error_class.h"
#include "platform/classlib/ini_class.h"
#include "platform/runtime/queue/queue.h"
#include "suite/kev55/definition_rows.h"
#include "suite/kev55/opening_reads.h"
#include "suite/kev55/store/store_types.h"

// The suite's security library. Its store is named in TOBRI.INI, section [KEV55], key Store (a path
// relative to the working directory). A store that cannot be opened refuses every login and grants
// nothing; Init tells the administrator why, once, on standard error and in the trace.

namespace kev55 {

void Init(classlib::ErrorClass& errors, classlib::INIClass& ini);
void Kill();

// The login check against the store opened by Init (see SecurityStore::CheckLogin in
// store/security_store.h: the throttle's wait, the trail), with the store's notes in the trace;
// nullopt without a store. A login that the trail could not hold stands, and standard error says
// once that the trail could not be written. A valid login makes its user the account that the
// store's later writes are recorded for.
std::optional<LoginValues> VerifyLogin(std::string_view user, std::string_view password,
                                       std::string_view company, std::string_view group,
                                       std::string_view application);

// Leaves the four rights in the login globals (A_ADI, A_MOD, A_BOR, A_VERONLY): all of them 0 for
// nullopt, so that nothing of an earlier check stays behind.
void LeaveRights(const std::optional<Rights>& rights);

// Non-zero when the user may run the procedure; leaves the user's rights on it in the login
// globals.
std::uint8_t O_VERIFI(std::string user, std::string application, std::string procedure);
// "1" when the procedure has finer rules (per control, or per option row).
std::string LEERSPR(std::string application, std::string procedure);
// The control's restriction and visibility for the group as the store keeps them (two characters,
// or one when the rule has no visibility), or empty.
std::string LEERSCC(std::string application, std::string procedure, std::string control,
                    std::string group, std::optional<std::uint8_t> unused = std::nullopt);

// The procedure's record: puts the procedure in the store's catalogue when it is not there yet
// and, for a user who may define security, shows what the store holds for it in a modal window on
// the calling thread, returning when that closes.
void O_TRAERTF(std::string converted_procedure, std::string application, std::string program,
               std::string procedure);
// The security definition of the procedure that PROCESO names, for the controls of `controls`:
// for a user who may run KEV045, a modal window on the calling thread that returns once the
// definition is saved or cancelled. `fields` is received for the definition's field names; the
// program's windows leave it empty.
void KEV045(rt::Queue<ControlNameRow>& controls, rt::Queue<FieldRow>& fields);

}  // namespace kev55
