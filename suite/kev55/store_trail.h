#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "suite/kev55/store_types.h"

namespace kev55 {

// One entry of the store's audit trail (store_schema.h): who did what, where and when. It never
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

// After `refusals` refused logins for one user name within `window_seconds`, each further login
// for that name waits before it is checked: 1 second, doubling with each refusal, at most 30.
struct ThrottlePolicy {
  bool on = true;
  long long refusals = 10;
  long long window_seconds = 15 * 60;

  friend bool operator==(const ThrottlePolicy&, const ThrottlePolicy&) = default;
};

// The wait before a login checked after `refused` refusals within the policy's window; zero when
// the throttle is off or the name has not reached its count.
std::chrono::seconds ThrottleDelay(const ThrottlePolicy& policy, long long refused);

// The time the store writes and the wait the throttle takes: the system's clock and a sleep,
// unless a test gives its own.
struct StoreClock {
  std::function<std::int64_t()> now;  // seconds since 1970, UTC
  std::function<void(std::chrono::seconds)> wait;

  static StoreClock System();
};

// The clock's time as the trail writes it.
std::string TrailTime(std::int64_t seconds);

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
