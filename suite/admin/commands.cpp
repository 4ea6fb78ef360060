/*
 * Holds the table of the tool's subcommands and the two lookups that read it. An entry ties
 * together the words a command accepts, its help texts and the function that runs it, so the table
 * is the one place where a command's name meets its code. FindCommand turns a name into an entry,
 * StoresOf tells which of that entry's leading positional arguments name stores and which option
 * can stand in for each, and the entry's function then works on the resulting Arguments. The table
 * is built once and never changes, so pointers and references into it stay good for the whole run.
 */
#include "suite/admin/commands.h"

#include <algorithm>
#include <iterator>

#include "suite/admin/check_command.h"
#include "suite/admin/copy_command.h"
#include "suite/admin/grants_command.h"
#include "suite/admin/list_command.h"
#include "suite/admin/trail_commands.h"
#include "suite/admin/upgrade_command.h"
#include "suite/admin/write_commands.h"

namespace admin {

// A new command is one more entry here, with its fields in the order that Command declares them:
// name, positional arguments, options, usage, summary, details, the reason for refusing extra
// arguments, function. The usage text is written by hand and not derived from the two lists before
// it, so a changed argument or option has to be changed in both. An option that names a server in
// place of a store is not listed among the options, since StoresOf derives it from the positional
// names; grants, which has no positional argument, lists its server option itself.
const std::vector<Command>& Commands() {
  // Built at the first call and kept until the program ends. The fields are string views onto
  // literals, which live as long, so nothing here owns or copies text. The positional names of
  // stores must come first, because StoresOf stops at the first other name. They are also taken
  // out before the function runs: for list, declared as store and kind, ListStore finds the store
  // in stores[0] and the kind in positional[0], not positional[1]. Neighbouring literals are
  // joined without a separator, so each piece of a long text carries its own blank at the break.
  // Only add-user gives a reason for refusing extra arguments; the other entries leave that field
  // empty.
  static const std::vector<Command> commands = {
      {"create",
       {"store"},
       {},
       "create <store>",
       "make a new, empty security store",
       "The file is readable and writable by its owner only. An existing file is never "
       "overwritten. On a server, the store's tables, its functions and its trail's trigger are "
       "made in one transaction in the current schema of the session, which must hold no table: "
       "an existing store or any other table is never touched. pgcrypto is made where it is "
       "missing, PUBLIC gets no right on the store, tobri_menu and tobri_admin get theirs where "
       "they exist, and the schema and every object go to tobri_owner when it exists and the "
       "session may hand them over; otherwise a DBA runs what grants prints.",
       {},
       CreateStore},
      {"upgrade",
       {"store"},
       {},
       "upgrade <store>",
       "bring a store of an earlier format to this program's",
       "A store on a server is upgraded only by this command, and until then the program and "
       "every other command refuse it: in one transaction, with its tables held whole meanwhile "
       "so that no workstation reads or writes it half done, it gets the tables, functions, "
       "trail trigger and rights that create makes, and each user's password hash becomes the "
       "user's login keys, so that no hash is left in the store; a hash the program refuses to "
       "use stays as it was, and check lists its user. The session needs the rights that create "
       "needs; a store that another session holds, or that cannot be written, is left as it was. "
       "A file is brought to this format by every opening of it, in one transaction too. A store "
       "of this format is left as it is. Prints the format the store had.",
       {},
       UpgradeStore},
      {"add-company",
       {"store", "code", "name", "nit"},
       {"path", "library-path"},
       "add-company <store> <code> <name> <nit> [--path P] [--library-path P]",
       "add a company that users may log in to",
       "<nit> is the company's tax number. --path is its data folder, --library-path the folder "
       "of its libraries; both are empty when left out.",
       {},
       AddCompany},
      {"add-application",
       {"store", "code"},
       {"version"},
       "add-application <store> <code> [--version TEXT]",
       "add an application whose procedures may be granted",
       "Codes are compared without regard to case and trailing blanks. --version is the text "
       "shown in the program's captions.",
       {},
       AddApplication},
      {"add-user",
       {"store", "name", "group"},
       {"timer", "title-style", "wallpaper", "hide-tree"},
       "add-user <store> <name> <group> [--timer N] [--title-style S] [--wallpaper 0..255] "
       "[--hide-tree S]",
       "add a user of a group, asking for the password",
       "The password is asked twice on the terminal, without echo; when standard input is not a "
       "terminal it is the first line read from it. It is never taken from the command line, and "
       "only the login keys its Argon2id hash gives are stored. --timer is the user's timer period "
       "in hundredths of a second (default 0, off); --wallpaper 0 turns the wallpaper off "
       "(default 1).",
       "the password is never taken from the command line; it is read from the terminal or "
       "standard input",
       AddUser},
      {"allow-company",
       {"store", "user", "company"},
       {},
       "allow-company <store> <user> <company>",
       "let a user log in to a company",
       "Allowing a company twice changes nothing.",
       {},
       AllowCompany},
      {"grant",
       {"store", "user", "application", "procedure"},
       {"rights"},
       "grant <store> <user> <application> <procedure> [--rights ADD,CHANGE,DELETE,VIEW]",
       "let a user run a procedure, with its four rights",
       "--rights gives the four rights bytes, each 0 to 255 (default 1,1,1,1). Granting the same "
       "procedure again replaces its rights. Procedure names are compared without regard to case "
       "and trailing blanks.",
       {},
       GrantProcedure},
      {"set-rules",
       {"store", "application", "procedure", "flag"},
       {},
       "set-rules <store> <application> <procedure> <flag>",
       "set a procedure's rules flag",
       "<flag> is one character: 1 turns on the finer checks of the procedure's controls and "
       "option rows, 0 leaves them off.",
       {},
       SetRules},
      {"set-control-rule",
       {"store", "application", "procedure", "control", "group", "restriction", "visibility"},
       {},
       "set-control-rule <store> <application> <procedure> <control> <group> <restriction> "
       "<visibility>",
       "restrict a control of a procedure for a group",
       "<restriction> is 1 (always restricted) or 2 (restricted while the window changes a "
       "record); any other character restricts nothing. <visibility> is one character, or \"\" "
       "for none: under 1, D keeps the control visible but disabled and anything else hides it; "
       "under 2, any visibility disables it and none leaves it as it is. Control names are "
       "compared exactly, case included. Setting a rule again replaces it; a window reads its "
       "rules when it opens.",
       {},
       SetControlRule},
      {"list",
       {"store", "kind"},
       {"procedure"},
       "list <store> companies|users|applications|grants|rules|control-rules|procedures|policy "
       "[--procedure P]",
       "show what a store holds",
       "Prints one entry per line, tab-separated, under a header line. The procedures are those "
       "the security library has registered, each with the name the suite's other tools know it "
       "by and the program that registered it. In grants, rules, control-rules and procedures, "
       "--procedure keeps the entries of one procedure, its name compared without regard to case "
       "and trailing blanks. The policy is the throttle of refused logins (see set-policy): on or "
       "off, the number of refusals and the window in seconds. Password hashes are never shown.",
       {},
       ListStore},
      {"check",
       {"store"},
       {},
       "check <store>",
       "check for damage and for refused or out-of-date password hashes",
       "First reads every page and index of the store with the database's own full check: a "
       "damaged store is reported with what the check found and ends with exit code 1 (every "
       "other command runs the same check after its write, and the program then opens the store "
       "without reading it whole until some program changes it). Then prints one user per line, "
       "tab-separated under a header line, with the reason: \"out of "
       "bounds\" for a hash the program refuses to use, so that the user cannot log in (not "
       "Argon2id of version 19 in the store's form, memory outside 19 MiB to 1 GiB, passes "
       "outside 1 to 10 or one pass below 64 MiB, parallelism other than 1); \"below today's "
       "parameters\" for one the program makes again at the user's next login. Hashes are never "
       "shown. Ends with exit code 0 when no user is listed and 1 when any is.",
       {},
       CheckStore},
      {"grants",
       {},
       {"server"},
       "grants --server '<connection string>'",
       "print the SQL that gives a server's roles their rights",
       "Prints the SQL statements that a DBA runs by hand, once, for the roles of the store in "
       "the current schema of the session that the libpq connection string opens, whether the "
       "store is made yet or not: CREATE ROLE ... NOLOGIN for tobri_owner (the store's owner), "
       "tobri_menu (the workstations' role: only EXECUTE on the store's functions, no right on "
       "any table) and tobri_admin (the administrators' role: every table but the trail, which "
       "it only reads and appends to, and the tables only the functions use; prune-audit through "
       "its function); then PUBLIC's rights taken away, the two roles' rights given, and the "
       "schema, its tables and functions handed to tobri_owner. Each part follows a comment "
       "line, so that the output can be read and run with psql. The workstations' and the "
       "administrators' own login roles are made members of tobri_menu and tobri_admin. Nothing "
       "is written. As with every server, the connection string may not hold a password.",
       {},
       PrintGrants},
      {"copy",
       {"from", "to"},
       {},
       "copy <from> <to>",
       "copy a whole store into a new one, between files and servers",
       "Makes <to> as create does (a new file, or the tables in an empty schema of the server) "
       "and copies everything <from> holds into it: companies, users with their password hashes "
       "as they are (never shown), allowed companies, applications, grants, rules flags, control "
       "rules and the catalogue of procedures, read in one transaction of <from> and written in "
       "one transaction of <to>. When anything fails nothing is left at <to>: a new file is "
       "removed, a server's new tables are dropped again. Then checks <to> as every write does "
       "and prints each table with the rows copied into it, tab-separated under a header line.",
       {},
       CopyStore},
      {"audit",
       {"store"},
       {"since", "user", "format"},
       "audit <store> [--since DATE] [--user NAME] [--format text|csv|json]",
       "show the audit trail of logins and changes",
       "The trail holds, in the order they were written, each login accepted or refused (\"login "
       "refused\" for an unknown user and a wrong password alike, so that the trail never tells "
       "which users exist; \"login fault\" when the store could not check it), each save of a "
       "window's security definition, each procedure registered by the security library and each "
       "write of this tool (\"admin write\", with the command line as it was given), each with its "
       "time in UTC, the user name as given, company, application, the workstation's host name and "
       "the account that did it. It never holds a password or a hash. Fields are at, event, user, "
       "company, application, host, account and detail. --format text (the default) prints them "
       "tab-separated under a header line, with tabs and line ends inside a field shown as blanks; "
       "csv as RFC 4180 with a header row, lines ended by CR LF, a field that holds a comma, a "
       "quote or a line end quoted and its quotes doubled; json as one array of objects with those "
       "keys, in UTF-8. --since DATE keeps the entries from then on: DATE is YYYY-MM-DD or "
       "YYYY-MM-DDTHH:MM:SSZ, in UTC. --user keeps the entries of one user name, as it was given "
       "at the login.",
       {},
       ListTrail},
      {"prune-audit",
       {"store"},
       {"before"},
       "prune-audit <store> --before DATE",
       "remove the audit trail's entries older than a date",
       "Removes every entry written before DATE (YYYY-MM-DD or YYYY-MM-DDTHH:MM:SSZ, in UTC) in "
       "one transaction and prints how many it removed. Like every write of the tool it then adds "
       "its own entry, so that the trail shows who pruned it and when.",
       {},
       PruneTrail},
      {"set-policy",
       {"store"},
       {"throttle", "refusals", "window"},
       "set-policy <store> [--throttle on|off] [--refusals N] [--window MINUTES]",
       "set the throttle of refused logins",
       "After N refused logins for one user name within the window, each further login for that "
       "name waits before it is checked: 1 second, doubling with each refusal, at most 30 seconds; "
       "the refusal's message stays the same. An accepted login starts the count again. Unknown "
       "user names are throttled like known ones. The defaults are on, 10 refusals in 15 minutes. "
       "Changes only what is given, at least one of the options: --throttle off switches the "
       "throttle off; N is a whole number from 1 to 1000000, MINUTES from 1 to 525600 (a year). "
       "list <store> policy shows the policy.",
       {},
       SetThrottlePolicy},
  };
  // The same vector at every call, by reference: FindCommand hands out pointers to its elements,
  // which would dangle if this returned a copy.
  return commands;
}

// Matches the command's positional names, from the first on, against the known store names and
// collects the places found. For copy, with from and to, the answer is from with from-server, then
// to with to-server. For add-user, with store, name and group, it is store with server alone, as
// name ends the search. For grants, which has no positional argument, it is empty, so a caller
// must not count on a first element.
std::vector<StorePlace> StoresOf(const Command& command) {
  // These names must be spelled exactly as in the table of commands: a store argument under any
  // other name would be taken for an ordinary one and get no server option. The two stores of copy
  // need option names of their own, since either of them, or both, may be on a server.
  static constexpr StorePlace kPlaces[] = {
      {"store", "server"}, {"from", "from-server"}, {"to", "to-server"}};
  // Holds copies of the matching rows. Their views point to literals, so the result may outlive
  // both this call and the command passed in.
  std::vector<StorePlace> places;
  // The walk follows the command's own order, not that of kPlaces, and the result keeps it.
  // CopyStore depends on that order: it reads from stores[0] and writes to stores[1], so swapping
  // the two names in the table would turn the copy round.
  for (std::string_view name : command.positional) {
    // Gives a pointer to the matching row, or the end of the array when the name is not that of a
    // store. The end pointer must not be dereferenced, so the test for it comes before the row is
    // used.
    const auto* place = std::find_if(std::begin(kPlaces), std::end(kPlaces),
                                     [name](const StorePlace& p) { return p.positional == name; });
    // Ends the whole search rather than skipping one name, which is what makes the rule of stores
    // first binding. A command declared with kind before store would get no store at all, while
    // one declared with store before kind gets one.
    if (place == std::end(kPlaces)) break;
    // Reached only for an unbroken run of store names from the start, so the place at index i
    // always belongs to the positional argument at index i.
    places.push_back(*place);
  }
  // Never longer than the command's list of positional arguments, and empty when the first of them
  // is no store or there is none.
  return places;
}

// Compares the whole name, case included, with no abbreviations: add-user is found, while Add-User
// and add are not. The pointer refers to the static table, so the caller neither frees it nor has
// to worry about how long it lasts.
const Command* FindCommand(std::string_view name) {
  // The loop variable has to be a reference, because its address is returned. With a copy, the
  // pointer would refer to an object that is gone once the loop moves on or the function returns.
  for (const Command& command : Commands()) {
    // The first match wins, so names in the table must be unique: a second entry with the same
    // name could never be reached through this function.
    if (command.name == name) return &command;
  }
  // An unknown name, the empty one included, is an ordinary answer here and not an exception. The
  // caller has to test for null before it uses the entry, and it is the caller that decides how to
  // report the mistake.
  return nullptr;
}

}  // namespace admin
