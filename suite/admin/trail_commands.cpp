/*
 * Lists and prunes the audit trail and changes the login throttle policy. Each command looks at
 * its options before it opens the store, so a wrong call ends in a UsageError with no store
 * touched. Store calls go through Check, and the two writing commands call FinishWrite before they
 * print their success line.
 */
#include "suite/admin/trail_commands.h"

#include <iostream>
#include <string>
#include <vector>

#include "platform/runtime/text/codepage.h"
#include "suite/admin/admin_trail.h"
#include "suite/admin/output_line.h"
#include "suite/admin/store_access.h"
#include "suite/admin/trail_formats.h"

namespace admin {
namespace {

// Named objects rather than literals, because results of Option are bound to references below and
// a default with static lifetime stays valid for them.
const std::string kNone;
const std::string kText = "text";

// Bounds that keep every count and window in range of the store's numbers: a million refusals, and
// a window of a year.
constexpr long long kMostRefusals = 1'000'000;
// This is 525600 minutes, so a window at the bound comes to 31536000 seconds in SetThrottlePolicy.
constexpr long long kMostMinutes = 365LL * 24 * 60;

void PrintText(const std::vector<kev55::AuditEntry>& entries) {
  std::string header;
  // Header and rows are matched by position alone, so TrailFields has to give its values in the
  // order of kTrailFields.
  for (std::string_view name : kTrailFields)
    header += (header.empty() ? "" : "\t") + std::string(name);
  std::cout << header << '\n';
  for (const kev55::AuditEntry& entry : entries) {
    Line line;
    for (const std::string& field : TrailFields(entry)) line << field;
  }
}

}  // namespace

void ListTrail(const Arguments& arguments) {
  const std::string& format = arguments.Option("format", kText);
  if (format != "text" && format != "csv" && format != "json") {
    throw UsageError("--format is text, csv or json, not '" + format + "'");
  }
  const std::string since = arguments.options.contains("since")
                                ? ParseTrailTime("since", arguments.Option("since", kNone))
                                : std::string();
  // The command line is UTF-8, but ListAudit is given the name in Windows-1252: an é arrives as
  // the two bytes C3 A9 and is passed on as the single byte E9.
  const std::string user = rt::Cp1252FromUtf8(arguments.Option("user", kNone));
  const auto store = OpenStore(arguments.stores[0]);
  std::vector<kev55::AuditEntry> entries;
  Check(store->ListAudit(since, user, entries));
  if (format == "csv") {
    std::cout << TrailAsCsv(entries);
  } else if (format == "json") {
    std::cout << TrailAsJson(entries);
  } else {
    PrintText(entries);
  }
}

void PruneTrail(const Arguments& arguments) {
  // There is no default cut-off: without --before nothing is removed.
  if (!arguments.options.contains("before")) {
    throw UsageError("prune-audit needs --before <date> (see tobri-admin --help)");
  }
  const std::string& before = ParseTrailTime("before", arguments.Option("before", kNone));
  auto store = OpenStore(arguments.stores[0]);
  long long removed = 0;
  Check(store->PruneAudit(before, removed));
  // Built before FinishWrite because it serves twice: with ", but " it tells FinishWrite what has
  // already been done, and alone it is the success line.
  const std::string done = "removed " + std::to_string(removed) +
                           (removed == 1 ? " entry" : " entries") + " from the audit trail";
  FinishWrite(*store, arguments.stores[0], arguments, done + ", but ");
  std::cout << done << '\n';
}

void SetThrottlePolicy(const Arguments& arguments) {
  const auto& options = arguments.options;
  if (!options.contains("throttle") && !options.contains("refusals") &&
      !options.contains("window")) {
    throw UsageError(
        "set-policy needs --throttle, --refusals or --window (see tobri-admin --help)");
  }
  const std::string& throttle = arguments.Option("throttle", kNone);
  // Asking contains first lets an absent option pass while an empty value is still refused.
  if (options.contains("throttle") && throttle != "on" && throttle != "off") {
    throw UsageError("--throttle is on or off, not '" + throttle + "'");
  }
  // For both numbers 0 marks an option that was not given, which the tests before SetPolicy rely
  // on.
  const long long refusals =
      options.contains("refusals")
          ? ParseCount("refusals", arguments.Option("refusals", kNone), kMostRefusals)
          : 0;
  const long long minutes =
      options.contains("window")
          ? ParseCount("window", arguments.Option("window", kNone), kMostMinutes)
          : 0;
  auto store = OpenStore(arguments.stores[0]);
  kev55::ThrottlePolicy policy;
  // The stored policy is read first so that options left out keep their values: --window 15 alone
  // sets window_seconds to 900 and leaves the switch and the refusals as they were.
  Check(store->ReadPolicy(policy));
  if (!throttle.empty()) policy.on = throttle == "on";
  if (refusals > 0) policy.refusals = refusals;
  if (minutes > 0) policy.window_seconds = minutes * 60;
  Check(store->SetPolicy(policy));
  FinishWrite(*store, arguments.stores[0], arguments, "the policy was saved, but ");
  std::cout << "policy set\n";
}

}  // namespace admin
