#include "suite/admin/commands.h"

#include <algorithm>
#include <iterator>

#include "suite/admin/check_command.h"
#include "suite/admin/copy_command.h"
#include "suite/admin/list_command.h"
#include "suite/admin/write_commands.h"

namespace admin {

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"create",
       {"store"},
       {},
       "create <store>",
       "make a new, empty security store",
       "The file is readable and writable by its owner only. An existing file is never "
       "overwritten. On a server, the store's tables are made in one transaction in the current "
       "schema of the session, which must hold no table: an existing store or any other table is "
       "never touched.",
       {},
       CreateStore},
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
       "only its Argon2id hash is stored. --timer is the user's timer period in hundredths of a "
       "second (default 0, off); --wallpaper 0 turns the wallpaper off (default 1).",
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
       "list <store> companies|users|applications|grants|rules|control-rules|procedures "
       "[--procedure P]",
       "show what a store holds",
       "Prints one entry per line, tab-separated, under a header line. The procedures are those "
       "the security library has registered, each with the name the suite's other tools know it "
       "by and the program that registered it. In grants, rules, control-rules and procedures, "
       "--procedure keeps the entries of one procedure, its name compared without regard to case "
       "and trailing blanks. Password hashes are never shown.",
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
  };
  return commands;
}

std::vector<StorePlace> StoresOf(const Command& command) {
  static constexpr StorePlace kPlaces[] = {
      {"store", "server"}, {"from", "from-server"}, {"to", "to-server"}};
  std::vector<StorePlace> places;
  for (std::string_view name : command.positional) {
    const auto* place = std::find_if(std::begin(kPlaces), std::end(kPlaces),
                                     [name](const StorePlace& p) { return p.positional == name; });
    if (place == std::end(kPlaces)) break;
    places.push_back(*place);
  }
  return places;
}

const Command* FindCommand(std::string_view name) {
  for (const Command& command : Commands()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

}  // namespace admin
