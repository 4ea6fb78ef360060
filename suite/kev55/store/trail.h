#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "suite/kev55/store/store_types.h"

namespace kev55 {

// One entry of the store's audit trail (store/schema.h): who did what, where and when. It never
// holds a password or a hash.
struct AuditEntry {
  std::string at;  // UTC, "YYYY-MM-DDTHH:MM:SSZ"
  std::string event;
  std::string user;  // the user name as it was given
  std::string company;
  std::string application;
  std::string host;     // the workstation's host name
  std::string account;  // whose doing: the logged-in user, or the administrator's account
  std::string detail;   // what changed

  friend bool operator==(const AuditEntry&, const AuditEntry&) = default;
};

// The trail's events. A login refused for an unknown user or a wrong password is one event, so
// that the trail never tells which users exist; a login that the store could not check is a fault.
namespace audit_event {
inline constexpr std::string_view kLoginAccepted = "login accepted";
inline constexpr std::string_view kLoginRefused = "login refused";
inline constexpr std::string_view kLoginFault = "login fault";
inline constexpr std::string_view kDefinitionSaved = "definition saved";
inline constexpr std::string_view kProcedureRegistered = "procedure registered";
inline constexpr std::string_view kAdminWrite = "admin write";
}  // namespace audit_event

enum class LoginOutcome { Accepted, Refused, Fault };

// What a login check answers: the login's values when it is valid, and what the trail and the
// throttle made of it.
struct LoginAnswer {
  std::optional<LoginValues> values;
  LoginOutcome outcome = LoginOutcome::Refused;
  std::chrono::seconds waited{0};
  // Empty when the trail holds the login; otherwise why it could not be written.
  std::string trail_failure;
};

}  // namespace kev55
