/*
 * Carries out the commands that change a store, one change for each call. Apart from CreateStore,
 * each opens the store named by stores[0], converts its texts with Stored, hands the status of the
 * write to Check and ends with CheckSaved. The success line is printed last, from the UTF-8
 * arguments as they were typed and not from the converted bytes. Options that need parsing are
 * parsed before the store is opened.
 */
#include "suite/admin/write_commands.h"

#include <iostream>

#include "platform/runtime/text/codepage.h"
#include "suite/admin/admin_trail.h"
#include "suite/admin/password_input.h"
#include "suite/admin/store_access.h"
#include "suite/kev55/store/names.h"
#include "suite/kev55/store/password_hash.h"

namespace admin {
namespace {

std::string Stored(const std::string& utf8) { return rt::Cp1252FromUtf8(utf8); }

const std::string kNone;

// Call it only once the write has passed Check, because the text given to FinishWrite already
// states that the change was saved.
void CheckSaved(kev55::SecurityStore& store, const Arguments& arguments) {
  FinishWrite(store, arguments.stores[0], arguments, "the change was saved, but ");
}

}  // namespace

void CreateStore(const Arguments& arguments) {
  const StoreName& name = arguments.stores[0];
  // The result of CreateNewStore is a temporary that lives until the end of this statement, so the
  // store outlasts CheckSaved and is released before the message is printed.
  CheckSaved(*CreateNewStore(name), arguments);
  std::cout << "created " << (name.server ? "the security store " + name.Shown() : name.file)
            << '\n';
}

void AddCompany(const Arguments& arguments) {
  auto store = OpenStore(arguments.stores[0]);
  // The values fill Company by position and all come from Stored, so a changed field order in that
  // struct would still compile and put texts in the wrong fields.
  const kev55::Company company{Stored(arguments.positional[0]), Stored(arguments.positional[1]),
                               Stored(arguments.positional[2]),
                               Stored(arguments.Option("path", kNone)),
                               Stored(arguments.Option("library-path", kNone))};
  Check(store->AddCompany(company));
  CheckSaved(*store, arguments);
  std::cout << "added company " << arguments.positional[0] << '\n';
}

void AddApplication(const Arguments& arguments) {
  auto store = OpenStore(arguments.stores[0]);
  Check(store->AddApplication(
      {Stored(arguments.positional[0]), Stored(arguments.Option("version", kNone))}));
  CheckSaved(*store, arguments);
  std::cout << "added application " << arguments.positional[0] << '\n';
}

// Everything that can be refused is checked before the password is asked for, so that nobody
// types a password for nothing.
void AddUser(const Arguments& arguments) {
  kev55::NewUser user;
  user.name = Stored(arguments.positional[0]);
  user.group = Stored(arguments.positional[1]);
  // When the option is not given, the field keeps the value that NewUser starts with; the same
  // holds for wallpaper below.
  if (const auto timer = arguments.options.find("timer"); timer != arguments.options.end()) {
    user.timer = ParseTimer("timer", timer->second);
  }
  if (const auto byte = arguments.options.find("wallpaper"); byte != arguments.options.end()) {
    user.wallpaper = ParseByte("wallpaper", byte->second);
  }
  user.title_style = Stored(arguments.Option("title-style", kNone));
  user.hide_tree = Stored(arguments.Option("hide-tree", kNone));
  // Tested on the result of PlainName, so that a name which it reduces to nothing is refused along
  // with one that was empty from the start.
  if (kev55::PlainName(user.name).empty()) throw Failure("a user name may not be empty");
  if (kev55::PlainName(user.group).empty()) throw Failure("a user's group may not be empty");
  auto store = OpenStore(arguments.stores[0]);
  std::vector<kev55::UserEntry> users;
  Check(store->ListUsers(users));
  // Compares plain forms, so another spelling that PlainName maps to a listed name counts as the
  // same user. The list is read before the password is typed and reserves nothing: if another
  // session adds the name meanwhile, only the status of store->AddUser can tell.
  for (const kev55::UserEntry& entry : users) {
    if (entry.user.name == kev55::PlainName(user.name)) throw Failure("the user exists already");
  }

  std::string typed = ReadNewPassword(arguments.positional[0]);
  std::string password = rt::Cp1252FromUtf8(typed);
  kev55::Wipe(typed);
  // The status is held in a variable so that the password is wiped before Check acts on a refusal;
  // typed was wiped as soon as its converted copy existed.
  const kev55::Status status = store->AddUser(user, password, kev55::HashCost::Interactive);
  kev55::Wipe(password);
  Check(status);
  CheckSaved(*store, arguments);
  std::cout << "added user " << arguments.positional[0] << '\n';
}

void AllowCompany(const Arguments& arguments) {
  auto store = OpenStore(arguments.stores[0]);
  Check(store->AllowCompany(Stored(arguments.positional[0]), Stored(arguments.positional[1])));
  CheckSaved(*store, arguments);
  std::cout << "user " << arguments.positional[0] << " may log in to company "
            << arguments.positional[1] << '\n';
}

void GrantProcedure(const Arguments& arguments) {
  // Without the rights option all four values are 1; a given option replaces all four, not single
  // ones.
  kev55::Rights rights{1, 1, 1, 1};
  if (const auto given = arguments.options.find("rights"); given != arguments.options.end()) {
    rights = ParseRights("rights", given->second);
  }
  auto store = OpenStore(arguments.stores[0]);
  Check(store->SetGrant(Stored(arguments.positional[0]), Stored(arguments.positional[1]),
                        Stored(arguments.positional[2]), rights));
  CheckSaved(*store, arguments);
  std::cout << "user " << arguments.positional[0] << " may run " << arguments.positional[2] << '\n';
}

void SetRules(const Arguments& arguments) {
  auto store = OpenStore(arguments.stores[0]);
  Check(store->SetRulesFlag(Stored(arguments.positional[0]), Stored(arguments.positional[1]),
                            Stored(arguments.positional[2])));
  CheckSaved(*store, arguments);
  std::cout << "rules flag of " << arguments.positional[1] << " set\n";
}

void SetControlRule(const Arguments& arguments) {
  auto store = OpenStore(arguments.stores[0]);
  // Filled by position from six arguments, of which the third is the control and the fourth the
  // group, as the message below shows.
  const kev55::ControlRuleEntry rule{
      Stored(arguments.positional[0]), Stored(arguments.positional[1]),
      Stored(arguments.positional[2]), Stored(arguments.positional[3]),
      Stored(arguments.positional[4]), Stored(arguments.positional[5])};
  Check(store->SetControlRule(rule));
  CheckSaved(*store, arguments);
  std::cout << "rule of control " << arguments.positional[2] << " set for group "
            << arguments.positional[3] << '\n';
}

}  // namespace admin
