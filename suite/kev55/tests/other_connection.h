#pragma once

#include <sqlite3.h>

#include <filesystem>

namespace kev55::testing {

// An ordinary writer: in WAL mode readers go on reading the last saved state beside it, and no
// other connection may start a change until it ends.
inline constexpr char kWriteTransaction[] =
    "BEGIN EXCLUSIVE; UPDATE procedure_rules SET flag = '0';";

// Holds the file itself: no connection that opens after it can read the file until it ends. (A
// connection already open in WAL mode keeps its share of the file, so this one could not start.)
inline constexpr char kHoldTheFile[] =
    "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
    " UPDATE procedure_rules SET flag = '0';";

// Another program's connection to the same file, holding a lock until it is closed.
class OtherConnection {
 public:
  OtherConnection(const std::filesystem::path& file, const char* locking_sql);
  ~OtherConnection();
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace kev55::testing
