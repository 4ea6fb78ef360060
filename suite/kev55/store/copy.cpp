#include <algorithm>
#include <mutex>

#include "suite/kev55/engine/connection.h"
#include "suite/kev55/store/password_hash.h"
#include "suite/kev55/store/schema.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/store/whole_store.h"

namespace kev55 {
namespace {

// The trail's entries are numbered by each store in the order they are written: the copy writes
// them in the old store's order and leaves the numbers to the new one, whose own numbering then
// goes on after them.
constexpr std::string_view kTrail = "audit";
constexpr std::string_view kTrailOrder = "id";

std::vector<schema::Column> ColumnsOf(std::string_view table) {
  std::vector<schema::Column> columns;
  for (const schema::Column& column : schema::Columns()) {
    if (column.table == kTrail && column.name == kTrailOrder) continue;
    if (column.table == table) columns.push_back(column);
  }
  return columns;
}

// The table's rows read and written column by column. The names come from the program's own
// schema, never from outside; the values are bound parameters.
std::string SelectAll(std::string_view table, const std::vector<schema::Column>& columns) {
  std::string sql = "SELECT ";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    sql += (i == 0 ? "" : ", ") + std::string(columns[i].name);
  }
  sql += " FROM " + std::string(table);
  if (table == kTrail) sql += " ORDER BY " + std::string(kTrailOrder);
  return sql;
}

std::string InsertRow(std::string_view table, const std::vector<schema::Column>& columns) {
  std::string names;
  std::string values;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    names += (i == 0 ? "" : ", ") + std::string(columns[i].name);
    values += (i == 0 ? "?" : ", ?") + std::to_string(i + 1);
  }
  return "INSERT INTO " + std::string(table) + " (" + names + ") VALUES (" + values + ")";
}

// Binds the value of the source's row to the next parameter: a number for a number column, bytes
// for a bytes column, text for the others. False for a value the program never writes (a null, a
// number column that does not hold a whole number). Texts and bytes are wiped once bound, since
// the users' login keys and any hash left from an earlier format are among them.
bool BindValue(const StatementUse& row, int column, const schema::Column& kind,
               StatementUse& insert) {
  if (row.IsNull(column)) return false;
  if (kind.kind == schema::ColumnKind::Number) {
    if (!row.IsInteger(column)) return false;
    insert.Bind(row.Number(column));
    return true;
  }
  std::string value = kind.kind == schema::ColumnKind::Bytes ? row.Bytes(column) : row.Text(column);
  if (kind.kind == schema::ColumnKind::Bytes) {
    insert.BindBytes(value);
  } else {
    insert.Bind(value);
  }
  Wipe(value);
  return true;
}

}  // namespace

// Both stores' locks are held for the whole copy, so that neither store's other users step in
// between its reads or writes; a copy into the store itself would wait for its own lock.
Status SecurityStore::CopyInto(SecurityStore& destination, std::vector<CopiedRows>& copied) const {
  copied.clear();
  if (&destination == this) return Status::Failed("a store cannot be copied into itself");
  std::scoped_lock locks(mutex_, destination.mutex_);
  Connection& from = *db_;
  Connection& to = *destination.db_;
  WholeStoreTransaction reading(from, from.BeginRead());
  if (!reading.Began().Ok()) return Fail("could not read the store to copy", reading.Began());
  WholeStoreTransaction writing(to, to.BeginWrite());
  if (!writing.Began().Ok()) return Fail("could not start the copy", writing.Began());

  if (const EngineResult<bool> found = AnyEntry(to); !found.Ok()) {
    return Fail("could not read the store copied into", found.Outcome());
  } else if (found.Value()) {
    return Status::Failed(
        "the store copied into holds entries already; a store is copied only into a new one");
  }

  std::vector<CopiedRows> moved;
  for (std::string_view table : TablesInCopyOrder()) {
    const std::vector<schema::Column> columns = ColumnsOf(table);
    Prepared select = from.Prepare(SelectAll(table, columns));
    if (!select.Ok()) {
      return Fail("could not read " + std::string(table) + " of the store to copy",
                  select.Outcome());
    }
    Prepared insert = to.Prepare(InsertRow(table, columns));
    if (!insert.Ok()) return Fail("could not copy into " + std::string(table), insert.Outcome());
    StatementUse rows(select.Value().get());
    long long count = 0;
    StepResult read = StepResult::Row;
    while ((read = rows.Step()) == StepResult::Row) {
      StatementUse write(insert.Value().get());
      for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!BindValue(rows, static_cast<int>(i), columns[i], write)) {
          return Status::Failed(
              std::string(table) +
              " of the store to copy holds a value that the program never writes");
        }
      }
      if (write.Step() != StepResult::Done) {
        return Fail("could not copy a row of " + std::string(table), write.Failure());
      }
      ++count;
    }
    if (read != StepResult::Done) {
      return Fail("could not read " + std::string(table) + " of the store to copy", rows.Failure());
    }
    moved.push_back({std::string(table), count});
  }

  if (const EngineStatus saved = writing.Save(); !saved.Ok()) {
    return Fail("could not save the copy", saved);
  }
  // The copy is saved whatever the end of the read says: it read one state from start to end.
  (void)reading.Save();
  copied = std::move(moved);
  return Status::Done();
}

}  // namespace kev55
