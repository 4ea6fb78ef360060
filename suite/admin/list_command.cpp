/*
 * Prints one kind of entry from an opened store as a tab-separated table. ListStore picks the row
 * for the requested kind, refuses a procedure filter where it has no meaning, opens the store and
 * calls that row's function. The listing functions share one signature so that they fit the same
 * table, and those whose entries have no procedure ignore the filter. They read everything before
 * writing the header, and the order of the fields written must match the header's columns.
 */
#include "suite/admin/list_command.h"

#include <iostream>
#include <string>
#include <vector>

#include "platform/runtime/text/codepage.h"
#include "suite/admin/output_line.h"
#include "suite/admin/store_access.h"
#include "suite/kev55/store/names.h"

namespace admin {
namespace {

// The separator is left out while the result is still empty: 01 and 02 give "01,02", and an empty
// list gives an empty field.
std::string Joined(const std::vector<std::string>& items) {
  std::string joined;
  for (const std::string& item : items) joined += (joined.empty() ? "" : ",") + item;
  return joined;
}

// Option returns a reference, possibly to this fallback, so the fallback must outlive the call.
// Empty stands for no filter.
const std::string kAll;

// Which entries to print: all of them, or those of one procedure, compared as the store compares
// procedure names.
class ProcedureFilter {
 public:
  // Converted to the code page and folded once here, so that Keeps folds only the store's side of
  // each comparison.
  explicit ProcedureFilter(const std::string& utf8)
      : key_(utf8.empty() ? std::string() : kev55::FoldedName(rt::Cp1252FromUtf8(utf8))) {}
  bool Keeps(const std::string& procedure) const {
    return key_.empty() || kev55::FoldedName(procedure) == key_;
  }

 private:
  std::string key_;
};

void ListCompanies(const kev55::SecurityStore& store, const ProcedureFilter&) {
  std::vector<kev55::Company> companies;
  Check(store.ListCompanies(companies));
  std::cout << "code\tname\tnit\tpath\tlibrary-path\n";
  for (const auto& c : companies)
    Line() << c.code << c.name << c.nit << c.data_path << c.library_path;
}

void ListUsers(const kev55::SecurityStore& store, const ProcedureFilter&) {
  std::vector<kev55::UserEntry> users;
  Check(store.ListUsers(users));
  std::cout << "name\tgroup\ttimer\ttitle-style\twallpaper\thide-tree\tcompanies\n";
  for (const auto& [u, companies] : users) {
    // The casts hand the value on as a number, where a byte type could be written as a character.
    Line() << u.name << u.group << u.timer << u.title_style << static_cast<long>(u.wallpaper)
           << u.hide_tree << Joined(companies);
  }
}

void ListApplications(const kev55::SecurityStore& store, const ProcedureFilter&) {
  std::vector<kev55::Application> applications;
  Check(store.ListApplications(applications));
  std::cout << "code\tversion\n";
  for (const auto& a : applications) Line() << a.code << a.version;
}

void ListGrants(const kev55::SecurityStore& store, const ProcedureFilter& filter) {
  std::vector<kev55::GrantEntry> grants;
  Check(store.ListGrants(grants));
  std::cout << "user\tapplication\tprocedure\tadd\tchange\tdelete\tview-only\n";
  for (const auto& g : grants) {
    // The store returns the grants of all procedures; the choice is made here, row by row.
    if (!filter.Keeps(g.procedure)) continue;
    Line() << g.user << g.application << g.procedure << static_cast<long>(g.rights.add)
           << static_cast<long>(g.rights.change) << static_cast<long>(g.rights.remove)
           << static_cast<long>(g.rights.view_only);
  }
}

void ListRules(const kev55::SecurityStore& store, const ProcedureFilter& filter) {
  std::vector<kev55::RulesFlagEntry> flags;
  Check(store.ListRulesFlags(flags));
  std::cout << "application\tprocedure\tflag\n";
  for (const auto& f : flags) {
    if (filter.Keeps(f.procedure)) Line() << f.application << f.procedure << f.flag;
  }
}

void ListControlRules(const kev55::SecurityStore& store, const ProcedureFilter& filter) {
  std::vector<kev55::ControlRuleEntry> rules;
  Check(store.ListControlRules(rules));
  std::cout << "application\tprocedure\tcontrol\tgroup\trestriction\tvisibility\n";
  for (const auto& r : rules) {
    if (!filter.Keeps(r.procedure)) continue;
    Line() << r.application << r.procedure << r.control << r.group << r.restriction << r.visibility;
  }
}

void ListProcedures(const kev55::SecurityStore& store, const ProcedureFilter& filter) {
  std::vector<kev55::ProcedureEntry> procedures;
  Check(store.ListProcedures(procedures));
  std::cout << "application\tprocedure\tconverted\tprogram\n";
  for (const auto& p : procedures) {
    if (!filter.Keeps(p.procedure)) continue;
    Line() << p.application << p.procedure << p.converted << p.program;
  }
}

void ListPolicy(const kev55::SecurityStore& store, const ProcedureFilter&) {
  kev55::ThrottlePolicy policy;
  Check(store.ReadPolicy(policy));
  // A single row under the header: with the throttle on, 10 refusals and a window of 15 minutes it
  // reads on, 10, 900.
  std::cout << "throttle\trefusals\twindow-seconds\n"
            << (policy.on ? "on" : "off") << '\t' << policy.refusals << '\t'
            << policy.window_seconds << '\n';
}

}  // namespace

void ListStore(const Arguments& arguments) {
  const std::string& kind = arguments.positional[0];
  // Taken before the kind is known, and harmless for kinds without procedures, which refuse the
  // option below.
  const std::string procedure = arguments.Option("procedure", kAll);
  const struct {
    const char* kind;
    bool by_procedure;
    void (*list)(const kev55::SecurityStore&, const ProcedureFilter&);
  } kinds[] = {
      {"companies", false, ListCompanies},
      {"users", false, ListUsers},
      {"applications", false, ListApplications},
      {"grants", true, ListGrants},
      {"rules", true, ListRules},
      {"control-rules", true, ListControlRules},
      {"procedures", true, ListProcedures},
      {"policy", false, ListPolicy},
  };
  for (const auto& entry : kinds) {
    if (kind != entry.kind) continue;
    // Tests whether the option was given, not its value, so even an empty one is refused. This
    // comes before the store is opened, so a usage mistake is reported without touching it.
    if (!entry.by_procedure && arguments.options.contains("procedure")) {
      throw UsageError(
          "--procedure applies to grants, rules, control-rules and procedures, not to " + kind);
    }
    const auto store = OpenStore(arguments.stores[0]);
    // The temporary filter lives until the call returns, which is as long as the listing function
    // needs its reference.
    entry.list(*store, ProcedureFilter(procedure));
    return;
  }
  // Reached only when no row matched; kinds are compared exactly, so Users ends here too.
  throw UsageError(
      "list shows companies, users, applications, grants, rules, control-rules, "
      "procedures or policy, not '" +
      kind + "'");
}

}  // namespace admin
