/*
 * Ends a write of the tool by recording its command line in the store's trail and then checking
 * the store. The words become one quoted line, converted from UTF-8 to Windows-1252 for the entry.
 * The account name is converted the same way.
 */
#include "suite/admin/admin_trail.h"

#include <pwd.h>
#include <unistd.h>

#include "platform/runtime/text/codepage.h"
#include "suite/admin/store_access.h"

namespace admin {
namespace {

bool NeedsQuotes(const std::string& word) {
  if (word.empty()) return true;
  for (const char c : word) {
    // Without the cast, a signed char would make UTF-8 bytes such as 0xC3 negative, and so count
    // them as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F || c == '\'' || c == '"' || c == '\\') return true;
  }
  return false;
}

void RecordAdminWrite(kev55::SecurityStore& store, const Arguments& arguments,
                      std::string_view after) {
  kev55::AuditEntry entry;
  entry.event = std::string(kev55::audit_event::kAdminWrite);
  entry.detail = rt::Cp1252FromUtf8(CommandLine(arguments.given));
  const kev55::Status status = store.Record(std::move(entry));
  if (!status.Ok()) {
    // The command's own write is already done here, so `after` has to say so.
    throw Failure(std::string(after) + "the audit trail could not be written: " + status.Error());
  }
}

}  // namespace

std::string AdministratorAccount() {
  const uid_t uid = ::geteuid();
  // The result points into storage that later calls may overwrite, so the name is copied out at
  // once.
  const passwd* entry = ::getpwuid(uid);
  if (entry == nullptr || entry->pw_name == nullptr || entry->pw_name[0] == '\0') {
    return "uid " + std::to_string(uid);
  }
  return rt::Cp1252FromUtf8(entry->pw_name);
}

std::string CommandLine(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    if (!NeedsQuotes(word)) {
      line += word;
      continue;
    }
    line += '\'';
    // The word it's becomes 'it'\''s'.
    for (const char c : word) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
    line += '\'';
  }
  return line;
}

void FinishWrite(kev55::SecurityStore& store, const StoreName& name, const Arguments& arguments,
                 std::string_view after) {
  RecordAdminWrite(store, arguments, after);
  CheckWhole(store, name, std::string(after) + "the ");
}

}  // namespace admin
