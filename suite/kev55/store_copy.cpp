#include <algorithm>
#include <mutex>

#include "suite/kev55/engine/server_connection.h"
#include "suite/kev55/password_hash.h"
#include "suite/kev55/security_store.h"
#include "suite/kev55/server_schema.h"
#include "suite/kev55/server_store_check.h"

namespace kev55 {
namespace {

// The mark of a store's format is each store's own, made with its tables; it is not copied.
constexpr std::string_view kFormatMark = "store_format";

// The tables that other tables refer to, copied first so that every reference of a row is in the
// new store before the row: the references are checked as each row is written.
constexpr std::string_view kReferencedTables[] = {"applications", "companies", "users"};

std::vector<std::string_view> TablesInCopyOrder() {
  std::vector<std::string_view> tables(std::begin(kReferencedTables), std::end(kReferencedTables));
  for (std::string_view table : server_schema::Tables()) {
    if (table != kFormatMark && std::find(tables.begin(), tables.end(), table) == tables.end()) {
      tables.push_back(table);
    }
  }
  return tables;
}

// The trail's entries are numbered by each store in the order they are written: the copy writes
// them in the old store's order and leaves the numbers to the new one, whose own numbering then
// goes on after them.
constexpr std::string_view kTrail = "audit";
constexpr std::string_view kTrailOrder = "id";

std::vector<server_schema::Column> ColumnsOf(std::string_view table) {
  std::vector<server_schema::Column> columns;
  for (const server_schema::Column& column : server_schema::Columns()) {
    if (column.table == kTrail && column.name == kTrailOrder) continue;
    if (column.table == table) columns.push_back(column);
  }
  return columns;
}

bool IsNumber(const server_schema::Column& column) { return column.type == "bigint"; }

// The table's rows read and written column by column. The names come from the program's own
// schema, never from outside; the values are bound parameters.
std::string SelectAll(std::string_view table, const std::vector<server_schema::Column>& columns) {
  std::string sql = "SELECT ";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    sql += (i == 0 ? "" : ", ") + std::string(columns[i].name);
  }
  sql += " FROM " + std::string(table);
  if (table == kTrail) sql += " ORDER BY " + std::string(kTrailOrder);
  return sql;
}

std::string InsertRow(std::string_view table, const std::vector<server_schema::Column>& columns) {
  std::string names;
  std::string values;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    names += (i == 0 ? "" : ", ") + std::string(columns[i].name);
    values += (i == 0 ? "?" : ", ?") + std::to_string(i + 1);
  }
  return "INSERT INTO " + std::string(table) + " (" + names + ") VALUES (" + values + ")";
}

bool RunOnce(Connection& db, std::string_view sql) {
  Statement statement = db.Prepare(sql);
  return statement && StatementUse(statement.get()).Step() == StepResult::Done;
}

// A transaction on one connection, rolled back unless it was saved.
class Transaction {
 public:
  Transaction(Connection& db, std::string_view begin) : db_(db), open_(RunOnce(db, begin)) {}
  ~Transaction() {
    if (open_) (void)RunOnce(db_, "ROLLBACK");
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool Began() const { return open_; }
  bool Save() {
    open_ = !RunOnce(db_, "COMMIT");
    return !open_;
  }

 private:
  Connection& db_;
  bool open_;
};

// Binds the value of the source's row to the next parameter: a number for a number column, text
// for the others. False for a value the program never writes (a null, a number column that does
// not hold a whole number). Texts are wiped once bound, since the users' password hashes are among
// them.
bool BindValue(const StatementUse& row, int column, const server_schema::Column& kind,
               StatementUse& insert) {
  if (row.IsNull(column)) return false;
  if (IsNumber(kind)) {
    if (!row.IsInteger(column)) return false;
    insert.Bind(row.Number(column));
    return true;
  }
  std::string text = row.Text(column);
  insert.Bind(text);
  Wipe(text);
  return true;
}

// Row when any of the tables copied holds an entry, Done when none does, Failed when one cannot be
// read (the connection then says why).
StepResult AnyEntry(Connection& db) {
  for (std::string_view table : TablesInCopyOrder()) {
    Statement any = db.Prepare("SELECT 1 FROM " + std::string(table) + " LIMIT 1");
    if (!any) return StepResult::Failed;
    if (const StepResult found = StatementUse(any.get()).Step(); found != StepResult::Done) {
      return found;
    }
  }
  return StepResult::Done;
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
  Transaction reading(from, from.BeginRead());
  if (!reading.Began()) return Fail("could not read the store to copy");
  Transaction writing(to, to.BeginWrite());
  if (!writing.Began()) return destination.Fail("could not start the copy");

  if (const StepResult found = AnyEntry(to); found == StepResult::Row) {
    return Status::Failed(
        "the store copied into holds entries already; a store is copied only into a new one");
  } else if (found != StepResult::Done) {
    return destination.Fail("could not read the store copied into");
  }

  std::vector<CopiedRows> moved;
  for (std::string_view table : TablesInCopyOrder()) {
    const std::vector<server_schema::Column> columns = ColumnsOf(table);
    Statement select = from.Prepare(SelectAll(table, columns));
    if (!select) return Fail("could not read " + std::string(table) + " of the store to copy");
    Statement insert = to.Prepare(InsertRow(table, columns));
    if (!insert) return destination.Fail("could not copy into " + std::string(table));
    StatementUse rows(select.get());
    long long count = 0;
    StepResult read = StepResult::Row;
    while ((read = rows.Step()) == StepResult::Row) {
      StatementUse write(insert.get());
      for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!BindValue(rows, static_cast<int>(i), columns[i], write)) {
          return Status::Failed(
              std::string(table) +
              " of the store to copy holds a value that the program never writes");
        }
      }
      if (write.Step() != StepResult::Done) {
        return destination.Fail("could not copy a row of " + std::string(table));
      }
      ++count;
    }
    if (read != StepResult::Done) {
      return Fail("could not read " + std::string(table) + " of the store to copy");
    }
    moved.push_back({std::string(table), count});
  }

  if (!writing.Save()) return destination.Fail("could not save the copy");
  // The copy is saved whatever the end of the read says: it read one state from start to end.
  (void)reading.Save();
  copied = std::move(moved);
  return Status::Done();
}

// Only the program's own tables are dropped, named one by one and never with CASCADE, and only
// while they hold nothing but the mark of their format; they are locked before they are looked
// at, so that no other session writes into them in between.
Status SecurityStore::RemoveEmptyStoreOnServer(const std::string& connection_string) {
  ServerReached reached = ReachServer(connection_string);
  if (!reached.handle) return Status::Failed(reached.why, Fault::Failed);
  ServerConnection connection(std::move(reached.handle), connection_string, false);
  const auto failed = [&connection](std::string_view doing) {
    return Status::Failed(std::string(doing) + ": " + connection.LastError(),
                          connection.LastFault());
  };
  std::string why;
  if (CheckServerStore(connection, why) != OpenFault::None) return Status::Failed(why);
  std::string tables;
  for (std::string_view table : server_schema::Tables()) {
    tables += (tables.empty() ? "" : ", ") + std::string(table);
  }
  Transaction removing(connection, connection.BeginWrite());
  if (!removing.Began()) return failed("could not start removing the store");
  if (!connection.Run(("LOCK TABLE " + tables + " IN ACCESS EXCLUSIVE MODE").c_str())) {
    return failed("could not lock the store's tables");
  }
  if (const StepResult found = AnyEntry(connection); found == StepResult::Row) {
    return Status::Failed("the store holds entries; only an empty store is removed");
  } else if (found != StepResult::Done) {
    return failed("could not read the store");
  }
  if (!connection.Run(("DROP TABLE " + tables).c_str())) {
    return failed("could not drop the store's tables");
  }
  if (!removing.Save()) return failed("could not save the removal");
  return Status::Done();
}

}  // namespace kev55
