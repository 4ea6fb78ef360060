#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "suite/kev55/engine/fault.h"

namespace kev55 {

// Every text here is the program's own Windows-1252 bytes.

// What a valid login brings the program besides the fact that it is valid.
struct LoginValues {
  std::string company_name;
  std::string nit;  // the company's tax number
  std::string data_path;
  std::string library_path;
  long timer = 0;  // the user's timer period in hundredths of a second; 0 is off
  std::string title_style;
  std::uint8_t wallpaper = 1;
  std::string version;  // the application's version text for captions; empty when it is unknown
  std::string hide_tree;
};

// The four rights bytes of a grant, in their fixed order: add, change, delete, view only.
struct Rights {
  std::uint8_t add = 0;
  std::uint8_t change = 0;
  std::uint8_t remove = 0;
  std::uint8_t view_only = 0;

  friend bool operator==(const Rights&, const Rights&) = default;
};

// The price of a password hash. Real stores use Interactive, today's parameters; TestOnly (the
// cheapest cost the store's bounds accept, see store/stored_hash.h) exists so that test fixtures
// stay fast and is never offered to an administrator.
enum class HashCost { Interactive, TestOnly };

// Why a store did not open, in the terms a person can act on.
enum class OpenFault {
  None,
  Missing,        // there is no such file
  NotAFile,       // it is a folder or a device
  Locked,         // another program holds it
  Damaged,        // it fails the database's own checks
  NotAStore,      // it is not a database, or the database of another program
  AlteredTables,  // a store whose tables are not those the program makes
  OtherFormat,    // a store of a format this program does not read
  NotWritable,    // opening it needs a write that cannot be done (an upgrade, its -wal and -shm)
  Denied,         // the system or the server denies access to it
  Unreachable,    // the server that keeps it cannot be reached
  Failed,         // anything else; the reason says what
};

struct Company {
  std::string code;
  std::string name;
  std::string nit;
  std::string data_path;
  std::string library_path;
};

// A user's account without the password, which only ever reaches the store as an argument.
struct NewUser {
  std::string name;
  std::string group;
  long timer = 0;
  std::string title_style{};
  std::uint8_t wallpaper = 1;
  std::string hide_tree{};
};

struct UserEntry {
  NewUser user;
  std::vector<std::string> companies;  // the companies the user may log in to
};

struct Application {
  std::string code;
  std::string version;
};

struct GrantEntry {
  std::string user;
  std::string application;
  std::string procedure;
  Rights rights;
};

struct RulesFlagEntry {
  std::string application;
  std::string procedure;
  std::string flag;
};

// Restriction and visibility are one character each, the visibility possibly none: the pair a
// window reads for the control.
struct ControlRuleEntry {
  std::string application;
  std::string procedure;
  std::string control;
  std::string group;
  std::string restriction;
  std::string visibility;
};

// A procedure in the store's catalogue, as the security library first saw it.
struct ProcedureEntry {
  std::string application;
  std::string procedure;
  std::string converted;  // the procedure name as the suite's other tools key it, ":" made "_"
  std::string program;    // the code of the program that registered it
};

}  // namespace kev55
