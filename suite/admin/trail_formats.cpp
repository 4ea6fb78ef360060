/*
 * Turns audit entries into one CSV or JSON text, built whole in memory. Both forms take an entry's
 * fields from TrailFields as the store's bytes, convert them to UTF-8, and only then quote or
 * escape them. Names and values are paired by position alone, so the order in TrailFields must
 * stay that of kTrailFields.
 */
#include "suite/admin/trail_formats.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "platform/runtime/text/codepage.h"

namespace admin {
namespace {

std::array<std::string, 8> Utf8Fields(const kev55::AuditEntry& entry) {
  std::array<std::string, 8> fields = TrailFields(entry);
  for (std::string& field : fields) field = rt::Utf8FromCp1252(field);
  return fields;
}

std::string CsvField(std::string_view field) {
  // A field with none of these goes out bare, an empty one as nothing at all; a"b becomes "a""b".
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
  std::string quoted = "\"";
  for (const char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + '"';
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte of 0x80 or more is negative and would pass the test for
    // control characters below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[7];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + '"';
}

// One record of the CSV, ended by CR LF.
template <typename Cells>
std::string CsvRecord(const Cells& cells) {
  std::string record;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    record += (i == 0 ? "" : ",") + CsvField(cells[i]);
  }
  return record + "\r\n";
}

}  // namespace

std::array<std::string, 8> TrailFields(const kev55::AuditEntry& entry) {
  return {entry.at,          entry.event, entry.user,    entry.company,
          entry.application, entry.host,  entry.account, entry.detail};
}

std::string TrailAsCsv(const std::vector<kev55::AuditEntry>& entries) {
  std::string out = CsvRecord(kTrailFields);
  for (const kev55::AuditEntry& entry : entries) out += CsvRecord(Utf8Fields(entry));
  return out;
}

std::string TrailAsJson(const std::vector<kev55::AuditEntry>& entries) {
  std::string out = "[";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::array<std::string, 8> fields = Utf8Fields(entries[i]);
    out += i == 0 ? "\n  {" : ",\n  {";
    for (std::size_t k = 0; k < kTrailFields.size(); ++k) {
      out += (k == 0 ? "" : ", ") + JsonString(kTrailFields[k]) + ": " + JsonString(fields[k]);
    }
    out += '}';
  }
  // With no entries the bracket closes at once, giving [] and a line end.
  return out + (entries.empty() ? "]\n" : "\n]\n");
}

}  // namespace admin
