#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/result/result.h"
#include "suite/kev55/engine/fault.h"
#include "suite/kev55/store/login_proof.h"
#include "suite/kev55/store/login_steps.h"
#include "suite/kev55/store/store_clock.h"
#include "suite/kev55/store/store_types.h"
#include "suite/kev55/store/throttle.h"
#include "suite/kev55/store/trail.h"

namespace kev55 {

class Connection;
class SecurityStore;
class LoginAttempts;
class SiteRequests;
class StatementUse;
class StoreSnapshot;
enum class StepResult;

// A store that opened, or why it did not: in words for standard error and the trace, and its kind.
using OpenedStore = rt::Result<std::unique_ptr<SecurityStore>, OpenFault>;

// The refusal of the store at `place` (its file or its server), of that kind, for that reason.
OpenedStore RefusedStore(std::string_view place, OpenFault fault, std::string_view why);
OpenedStore RefusedStore(std::string_view place, const OpenStatus& refusal);

// A user whose login keys need an administrator's eye: keys the store refuses (out of its bounds,
// or none), or keys below today's parameters, which the next valid login makes again.
struct HashFinding {
  std::string user;
  std::string reason;
};

// What a copy moved into one table of the new store.
struct CopiedRows {
  std::string table;
  long long rows = 0;
};

// What the store notices that its answers do not show, for the trace: why a login or a grant was
// refused beyond a wrong value, a password hash made again or not. A note never holds a password
// or a hash.
using StoreNotes = std::function<void(std::string_view note)>;

// The security store: users, companies, applications, grants and rules, on either engine: a SQLite
// file or a PostgreSQL server (store/schema.h, engine/connection.h).
//
// Open it on a thread with a full stack: opening checks the file and prepares every statement that
// a lookup needs, so that the lookups themselves, called from threads with small stacks, only bind,
// step and reset, one at a time under the store's lock (a password is checked against its hash
// after the lock is released). The lookups of a group that must agree with each other, such as
// those of a window's opening, go through a StoreSnapshot (store/store_snapshot.h) instead, on a
// reader connection of their own, in one read transaction. Each lookup that fails for any reason (a
// lock held too long, a damaged page) answers as if nothing were granted.
//
// Every value that a lookup reads must be what the program writes: rights and wallpaper an
// INTEGER from 0 to 255, a timer an INTEGER of 0 or more, login keys inside the bounds of
// store/stored_hash.h. Anything else answers as if nothing were granted, with a note.
//
// Texts passed in are the program's Windows-1252 bytes. Application codes and procedure names are
// compared without regard to case and trailing blanks; user names, company codes and groups
// without trailing blanks; control names exactly as passed.
class SecurityStore {
 public:
  // Opens an existing store for reading and writing; a store of an earlier format is upgraded
  // first, in one transaction, and refused when the upgrade cannot be written. A missing, locked,
  // damaged or foreign file, or one whose schema is not the program's own (file/schema_check.h), is
  // refused with the reason. A store that cannot be written opens for reading: its lookups answer
  // and its writes fail with Fault::ReadOnly.
  //
  // Every page of the file is checked on its first opening and whenever its files changed since it
  // was last found sound; otherwise the record of checked stores (file/checked_stores.h) stands for
  // the check, so that opening a store that has not changed takes the same time whatever its size.
  static OpenedStore Open(const std::filesystem::path& file);
  // Makes a new, empty store (readable by its owner only) and opens it; an existing file is
  // refused and left as it was.
  static OpenedStore Create(const std::filesystem::path& file);

  // Opens the store kept on a PostgreSQL server, in the current schema of the session that the
  // libpq connection string names (server/schema.h). The string may not hold a password
  // (server/server_connection.h). A server that cannot be reached, refuses the user, or holds no
  // store, another program's tables or another format is refused with the reason, a store of an
  // earlier format too, until an administrator upgrades it (UpgradeOnServer); a session that may
  // not write the store opens for reading, as a read-only file does. The server checks its own
  // pages.
  static OpenedStore OpenOnServer(const std::string& connection_string);
  // Brings a server's store of an earlier format (3 on) to this one in one transaction, its tables
  // held whole meanwhile, so that no session reads or writes it half done: its tables, the
  // server's own tables and functions, the roles' rights, and each hash inside the bounds
  // converted into its user's login keys (server/site_format.h, docs/site-store.md).
  // `found_format` gets the format it had; a store of this format is left as it is. Refused, and
  // left as it was, with the reason, when the session may not make its objects or another session
  // holds a table.
  static OpenStatus UpgradeOnServer(const std::string& connection_string,
                                    std::int32_t& found_format);
  // Makes the store in the session's current schema, which must hold no table, in one transaction:
  // its tables, the server's own tables and functions, and the roles' rights
  // (server/site_format.h, docs/site-store.md); then opens it.
  static OpenedStore CreateOnServer(const std::string& connection_string);

  // The statements a DBA runs by hand for the roles of a site's store (server/site_roles.h, docs/
  // site-store.md) in the current schema of the session that the connection string opens, whether
  // it holds a store yet or not: the three roles made, PUBLIC's rights on the store taken away, the
  // workstations' and the administrators' rights given, and the schema and its objects handed to
  // tobri_owner, each part after a comment line. The schema's name is the server's, in the
  // program's Windows-1252.
  static Status RoleStatementsOnServer(const std::string& connection_string,
                                       std::string& statements);

  // Takes the tables and functions of a store that holds no entries out of the server's schema
  // again, in one transaction, so that the schema is as it was before CreateOnServer (but for a
  // pgcrypto that CreateOnServer made): how a copy that failed leaves nothing behind. A store that
  // holds any entry, or a schema that holds no store of this program, is refused and left as it is.
  static Status RemoveEmptyStoreOnServer(const std::string& connection_string);

  ~SecurityStore();
  SecurityStore(const SecurityStore&) = delete;
  SecurityStore& operator=(const SecurityStore&) = delete;

  // True when the opening read every page of the file, false when the record of checked stores
  // showed the file unchanged since its last check.
  bool CheckedWholeAtOpen() const { return checked_whole_; }
  // Reads every page and every index of the store with SQLite's full integrity check, for an
  // administrator: `findings` gets what it found wrong (none for a sound store), Failed when the
  // check could not run. A store found sound is recorded as checked (file/checked_stores.h). Saved
  // changes are first moved from the -wal file into the store, when nothing holds them, so that
  // the stamp recorded is the one the next opening meets.
  Status CheckWhole(std::vector<std::string>& findings);

  // Where the notes go; none are taken until it is set, but for what the opening noticed (reader
  // connections that could not be made), which it is given at once. Set it before the store is
  // shared between threads.
  void SetNotes(StoreNotes notes);
  // The clock of the trail and the throttle; the system's until it is set. Set it before the store
  // is shared between threads.
  void SetClock(StoreClock clock);
  // True while the store's connection to its server is lost and not yet made again.
  bool LostItsServer() const;
  // How long each request to a server may wait for its answer (none unless it is set): a server
  // that does not answer in time fails the request as if nothing were granted, and its connection
  // is made again at a later request. Set it before the store is shared between threads.
  void SetRequestTimeout(std::chrono::milliseconds timeout);
  // The account on whose behalf the store's writes are recorded in the trail: the menu's logged-in
  // user, the administrator's own account in the tool. Empty until it is set. Set it before
  // another thread uses the store.
  void SetAccount(std::string account);

  // The login's values when the password matches the user's, the user may log in to the company
  // and the group is the user's own; nullopt otherwise, without telling which one failed. The
  // login takes the same two steps on both engines (store/login_steps.h, store/login.cpp): the
  // store's challenge, whose salt and parameters are those of the user's login keys, or for an
  // unknown user, or one whose keys are out of bounds or missing, made-up ones of today's cost, so
  // that every refusal takes the time of any other; then the store's decision on the proof, which
  // it signs. A valid login whose keys are below today's parameters stores new keys of the
  // password at today's, when the store can be written; when it cannot, the login stays valid and
  // a note says why.
  //
  // The challenge asks a user name with as many refused logins within the throttle's window as
  // its policy allows (ReadPolicy) to wait ThrottleDelay on the store's clock, known name or not,
  // and the store takes no proof before that; a refusal is counted, an accepted login clears the
  // name's count. The login is appended to the trail as accepted, refused or a fault, with the
  // workstation and the time, in one transaction with the count. A file that cannot be written
  // keeps the login's answer and says why in `trail_failure`; a site's server decides no login it
  // cannot write, and the login is a fault.
  LoginAnswer CheckLogin(std::string_view user, std::string_view password, std::string_view company,
                         std::string_view group, std::string_view application);
  // CheckLogin's two steps (store/login_steps.h), for a caller that salts and proves the password
  // itself: through the store's functions on a site's server (store/site_requests.h), which keeps
  // the login's ticket for the later requests; by the store's own code otherwise. A nonce is used
  // once, and forgotten after 300 seconds.
  EngineResult<LoginChallenge> BeginLogin(std::string_view user, std::string_view company,
                                          std::string_view application, std::string_view group);
  EngineResult<LoginDecision> FinishLogin(std::string_view server_nonce,
                                          std::string_view client_nonce, std::string_view proof);
  // CheckLogin's values.
  std::optional<LoginValues> VerifyLogin(std::string_view user, std::string_view password,
                                         std::string_view company, std::string_view group,
                                         std::string_view application) {
    return CheckLogin(user, password, company, group, application).values;
  }
  // The rights with which the user may run the procedure; nullopt when the user may not.
  std::optional<Rights> Grant(std::string_view user, std::string_view application,
                              std::string_view procedure) const;
  // The procedure's rules flag; empty when it has none.
  std::string RulesFlag(std::string_view application, std::string_view procedure) const;
  // The control's restriction followed by its visibility, as they were stored: two characters, or
  // one for a rule without a visibility; empty when the group has no rule for the control.
  std::string ControlRule(std::string_view application, std::string_view procedure,
                          std::string_view control, std::string_view group) const;

  // Writes: each is one transaction, done whole or not at all. Adding what exists already is
  // refused; granting and setting rules again replace what was there.
  Status AddCompany(const Company& company);
  Status AddUser(const NewUser& user, std::string_view password, HashCost cost);
  Status AllowCompany(std::string_view user, std::string_view company);
  Status AddApplication(const Application& application);
  Status SetGrant(std::string_view user, std::string_view application, std::string_view procedure,
                  Rights rights);
  Status SetRulesFlag(std::string_view application, std::string_view procedure,
                      std::string_view flag);
  Status SetControlRule(const ControlRuleEntry& rule);
  // Several control rules in one transaction. Like the lookups it only uses statements prepared at
  // open, so that a window may save its rules from a small-stack thread.
  Status SetControlRules(std::span<const ControlRuleEntry> rules);

  // The security library's windows: each of these runs on a window thread with a small stack and
  // only uses statements prepared at open.
  //
  // Puts the procedure in the catalogue unless it is there already (procedure names compared as
  // everywhere, without regard to case and trailing blanks); an entry that is there stays as it
  // was. The application must be in the store; procedure, converted name and program may not be
  // empty.
  Status RegisterProcedure(const ProcedureEntry& entry);
  // The groups the store knows: those of its users and those its control rules name, sorted.
  Status Groups(std::vector<std::string>& out) const;
  // The users who may run the procedure, with their rights, sorted by user.
  Status GrantsOf(std::string_view application, std::string_view procedure,
                  std::vector<GrantEntry>& out) const;
  // The procedure's control rules for every group, sorted by group and then control, with
  // restriction and visibility as they were stored.
  Status ControlRulesOf(std::string_view application, std::string_view procedure,
                        std::vector<ControlRuleEntry>& out) const;
  // The procedure's security definition in one transaction: its rules flag (one character) and the
  // given rules, each set as SetControlRules sets it, except that a rule with neither restriction
  // nor visibility is removed. Done whole or not at all; the entries' application and procedure
  // are ignored in favour of the arguments.
  Status SaveDefinition(std::string_view application, std::string_view procedure,
                        std::string_view flag, std::span<const ControlRuleEntry> rules);

  // The trail (store/trail.h). Record appends an entry in a transaction of its own, its time,
  // workstation and account filled in where it leaves them empty. ListAudit gives the entries in
  // the order they were written, from `since` on (a date or a time as the trail writes them,
  // compared as text; empty for all) and for one user name (empty for every one). PruneAudit
  // removes, in one transaction, the entries written before `before`, and says how many.
  Status Record(AuditEntry entry);
  Status ListAudit(std::string_view since, std::string_view user,
                   std::vector<AuditEntry>& out) const;
  Status PruneAudit(std::string_view before, long long& removed);
  // The throttle's policy as the store keeps it, the defaults for what it does not hold; and the
  // whole policy set in one transaction.
  Status ReadPolicy(ThrottlePolicy& out) const;
  Status SetPolicy(const ThrottlePolicy& policy);

  // Listings, sorted by their keys. Password hashes are never listed.
  Status ListCompanies(std::vector<Company>& out) const;
  Status ListUsers(std::vector<UserEntry>& out) const;
  Status ListApplications(std::vector<Application>& out) const;
  Status ListGrants(std::vector<GrantEntry>& out) const;
  Status ListRulesFlags(std::vector<RulesFlagEntry>& out) const;
  Status ListControlRules(std::vector<ControlRuleEntry>& out) const;
  Status ListProcedures(std::vector<ProcedureEntry>& out) const;
  // The users whose login keys are out of bounds or below today's parameters, or who have none (the
  // reason of a hash the upgrade to format 4 left, when there is one), sorted by user.
  Status ListHashFindings(std::vector<HashFinding>& out) const;

  // Copies everything the store holds into `destination`, a new store that holds nothing (made by
  // Create or CreateOnServer), on either engine: every company, user (its login keys as they are,
  // never leaving the stores' code), allowed company, application, grant, rules flag, control rule
  // and catalogued procedure, read in one read transaction of this store and written in one write
  // transaction of the destination. Done whole or not at all: on a failure the destination holds
  // nothing. `copied` gets each table with the rows copied into it.
  Status CopyInto(SecurityStore& destination, std::vector<CopiedRows>& copied) const;

 private:
  friend class StoreSnapshot;
  struct Statements;
  struct Readers;

  explicit SecurityStore(std::unique_ptr<Connection> db);
  // The store over a connection that its engine found sound, once its statements and readers are
  // prepared.
  static OpenedStore Opened(std::unique_ptr<Connection> db, std::string_view place,
                            bool checked_whole);

  EngineStatus PrepareAll();
  template <typename Body>
  Status InTransaction(Body body);
  // The failure of what the store was doing, for the engine's reason.
  static Status Fail(std::string_view doing, const EngineStatus& why);
  // The failure of a read that stopped at `result`: a value the program never writes, or the
  // engine's refusal `why`.
  static Status ReadFailed(StepResult result, const EngineStatus& why);
  void Note(std::string_view note) const;
  // The login's renewal of its keys, and the two steps on the store's own side
  // (store/local_login.cpp).
  void RenewLoginKeys(std::string_view user, const LoginKey& old_stored_key,
                      std::string_view password);
  EngineResult<LoginChallenge> BeginLoginHere(std::string_view user, std::string_view company,
                                              std::string_view application, std::string_view group);
  EngineResult<LoginDecision> FinishLoginHere(std::string_view server_nonce,
                                              std::string_view client_nonce,
                                              std::string_view proof);
  EngineStatus RenewKeysHere(std::string_view user, const LoginKey& old_stored_key,
                             const LoginKeys& keys);
  // Under the store's lock, inside a write transaction: appends the entry as it is.
  Status Append(const AuditEntry& entry);
  // The entry for an event of this workstation and account, now.
  AuditEntry TrailEntry(std::string_view event, std::string detail) const;
  long long RecentRefusals(const std::string& user, std::int64_t since) const;
  Status RecordLogin(const std::string& user, LoginOutcome outcome, const AuditEntry& entry);
  Status Run(std::string_view sql, std::string_view doing,
             const std::function<void(StatementUse&)>& bind, std::string_view on_duplicate = {});
  bool Exists(std::string_view sql, std::string_view key) const;
  template <typename Entry, typename Read>
  Status List(std::string_view sql, std::vector<Entry>& out, Read read) const;

  std::unique_ptr<Connection> db_;
  bool checked_whole_ = false;
  std::unique_ptr<Statements> statements_;
  std::unique_ptr<Readers> readers_;
  // Only for a session that reaches the store through its functions alone.
  std::unique_ptr<SiteRequests> site_;
  // The logins the store's own code began and has not yet decided.
  std::unique_ptr<LoginAttempts> attempts_;
  // What the opening noticed, kept for the notes until they are set.
  std::vector<std::string> opening_notes_;
  StoreNotes notes_;
  StoreClock clock_ = StoreClock::System();
  std::string host_;
  std::string account_;
  mutable std::mutex mutex_;
};

}  // namespace kev55
