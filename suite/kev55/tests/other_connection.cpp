/*
 * Opens a connection to the store's file and runs the locking SQL on it, leaving the transaction
 * open.
 */
#include "suite/kev55/tests/other_connection.h"

#include <gtest/gtest.h>

namespace kev55::testing {

OtherConnection::OtherConnection(const std::filesystem::path& file, const char* locking_sql) {
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db_, locking_sql, nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db_);
}

// Closing rolls the open transaction back and frees its lock.
OtherConnection::~OtherConnection() { sqlite3_close(db_); }

}  // namespace kev55::testing
