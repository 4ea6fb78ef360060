/*
 * Tells whether an open database has exactly the schema that a script makes. The script runs in a
 * new in-memory database, and both databases are then read through the same query and the same
 * text normaliser, so that differences of layout drop out on both sides alike. Both lists come
 * sorted, so one comparison of the vectors settles the answer. A failure to build or read either
 * side is passed up as a refusal, apart from the answer false.
 */
#include "suite/kev55/file/schema_check.h"

#include <string>
#include <vector>

#include "suite/kev55/file/sqlite_handles.h"

namespace kev55 {
namespace {

struct SchemaEntry {
  std::string type;
  std::string name;
  std::string table;
  std::string sql;

  friend bool operator==(const SchemaEntry&, const SchemaEntry&) = default;
};

// Bytes from 0x80 up count as parts of words because SQLite takes them as identifier characters.
bool IsWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= 'a' && byte <= 'z') || byte == '_' || byte == '$' || byte >= 0x80;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The statement without comments, its unquoted text upper-cased, and a blank kept only where two
// words would otherwise run together. Quoted texts stay byte for byte, quotes included.
std::string Normalised(std::string_view sql) {
  std::string out;
  // A blank or comment is only noted here; the next kept character decides whether it matters. So
  // "a  INTEGER -- x", a line break and ", b" become "A INTEGER,B".
  bool blank = false;
  std::size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
    if (c == '-' && next == '-') {
      i = sql.find('\n', i);
      if (i == std::string_view::npos) i = sql.size();
      blank = true;
      continue;
    }
    if (c == '/' && next == '*') {
      const std::size_t end = sql.find("*/", i + 2);
      i = end == std::string_view::npos ? sql.size() : end + 2;
      blank = true;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      blank = true;
      ++i;
      continue;
    }
    if (blank && !out.empty() && IsWordByte(out.back()) && IsWordByte(c)) out += ' ';
    blank = false;
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      const char close = c == '[' ? ']' : c;
      // In 'it''s' the search stops at offset 3, sees the second quote at 4, goes on from 5 and
      // ends at 6. Brackets have no such doubling.
      std::size_t end = sql.find(close, i + 1);
      // A doubled quote inside a quoted text is one quote character.
      while (close != ']' && end != std::string_view::npos && end + 1 < sql.size() &&
             sql[end + 1] == close) {
        end = sql.find(close, end + 2);
      }
      const std::size_t stop = end == std::string_view::npos ? sql.size() : end + 1;
      out.append(sql.substr(i, stop - i));
      i = stop;
      continue;
    }
    out += Upper(c);
    ++i;
  }
  return out;
}

EngineStatus ReadSchema(sqlite3* db, std::vector<SchemaEntry>& out) {
  Prepared statement =
      PrepareOn(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name");
  if (!statement.Ok()) return statement.Outcome();
  StatementUse use(statement.Value().get());
  StepResult result = StepResult::Row;
  while ((result = use.Step()) == StepResult::Row) {
    // SQLite keeps no statement for an automatic index, so its text is empty and it is compared by
    // type, name and table.
    out.push_back({use.Text(0), use.Text(1), use.Text(2), Normalised(use.Text(3))});
  }
  return result == StepResult::Done ? EngineStatus::Done() : use.Failure();
}

// The schema as SQLite records it for a new database made by the script.
EngineStatus ScriptSchema(std::string_view script, std::vector<SchemaEntry>& out) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
  Database fresh(raw);
  if (opened != SQLITE_OK) return SqliteRefusal(raw, opened);
  // sqlite3_exec needs text that ends in a null byte, which a view does not promise.
  const std::string text(script);
  if (int result = sqlite3_exec(fresh.get(), text.c_str(), nullptr, nullptr, nullptr);
      result != SQLITE_OK) {
    return SqliteRefusal(fresh.get(), result);
  }
  return ReadSchema(fresh.get(), out);
}

}  // namespace

EngineResult<bool> HasTheProgramsTables(sqlite3* db, std::string_view script) {
  std::vector<SchemaEntry> expected;
  if (EngineStatus made = ScriptSchema(script, expected); !made.Ok()) return made;
  std::vector<SchemaEntry> found;
  if (EngineStatus read = ReadSchema(db, found); !read.Ok()) return read;
  return found == expected;
}

}  // namespace kev55
