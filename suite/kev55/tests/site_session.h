#pragma once

#include <libpq-fe.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "suite/kev55/store/stored_hash.h"

namespace kev55::testing {

// A value of a statement's parameter or answer in the server's text form; nullopt is NULL.
using SqlValue = std::optional<std::string>;

// bytea's text form of the bytes, and the bytes of that form.
std::string Hex(std::string_view bytes);
std::string FromHex(const SqlValue& hex);

// What a statement answered: its rows in text form, or the server's refusal.
struct SqlAnswer {
  std::string state;  // SQLSTATE; empty when it ran
  std::string error;
  std::vector<std::vector<SqlValue>> rows;

  bool Ok() const { return state.empty(); }
};

// One session of a role on the test server, as a workstation or an administrator would hold one,
// or the superuser to look at the tables: the store's functions are called through it directly,
// with libpq, past everything the program does.
class SiteSession {
 public:
  // Fails the calling test when the session cannot be made.
  explicit SiteSession(const std::string& connection_string);
  ~SiteSession();
  SiteSession(const SiteSession&) = delete;
  SiteSession& operator=(const SiteSession&) = delete;

  SqlAnswer Run(const std::string& sql, const std::vector<SqlValue>& parameters = {});
  // The first column of the first row of a statement that must run; fails the test otherwise.
  std::string One(const std::string& sql, const std::vector<SqlValue>& parameters = {});

 private:
  PGconn* connection_;
};

// The server's sessions of one application name, stopped as a frozen machine's would be, for as
// long as the object lives or until Resume: the sessions of that name when it was made (none is a
// test failure). They go on again whatever the test does meanwhile, so that a failed check leaves
// no stopped session behind to hold up the rest of the run.
class StoppedSessions {
 public:
  StoppedSessions(const std::string& connection_string, const std::string& application_name);
  ~StoppedSessions() { Resume(); }
  StoppedSessions(const StoppedSessions&) = delete;
  StoppedSessions& operator=(const StoppedSessions&) = delete;

  void Resume();

 private:
  std::vector<int> stopped_;
};

// A login through the functions, step by step, as the program's workstation will make one.
struct BegunLogin {
  std::string salt;
  HashParameters parameters;
  std::string server_nonce;
  long wait_seconds = 0;
};

struct LoginProof {
  std::string client_nonce;
  std::string proof;
  std::string auth_message;
  std::string salted_password;  // empty when the password could not be salted
};

struct FinishedLogin {
  SqlAnswer answer;
  bool accepted = false;
  std::string server_signature;
  std::string ticket;
  std::vector<SqlValue> values;  // company_name ... hide_tree, as finish_login answers them
};

// begin_login's answer; fails the test when it does not run or answers other than one row.
BegunLogin BeginLogin(SiteSession& session, std::string_view user, std::string_view company,
                      std::string_view application, std::string_view group, std::string_view host);
// The workstation's proof of the password for the begun login, with a client nonce of its own.
LoginProof ProveLogin(std::string_view password, const BegunLogin& begun);
FinishedLogin FinishLogin(SiteSession& session, std::string_view server_nonce,
                          std::string_view client_nonce, std::string_view proof);

// A whole login that must be accepted; its ticket.
std::string TicketOf(SiteSession& session, std::string_view user, std::string_view password,
                     std::string_view company, std::string_view group);

}  // namespace kev55::testing
