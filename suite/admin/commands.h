#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "suite/admin/arguments.h"

namespace admin {

// One subcommand of the tool: how it is called, what it is for, and what it does.
struct Command {
  std::string_view name;
  // The names of its positional arguments, in order: first those that name its stores (see
  // StorePlace), then the others.
  std::vector<std::string_view> positional;
  std::vector<std::string_view> options;  // the options it takes, each with a value
  std::string_view usage;                 // the line after "tobri-admin"
  std::string_view summary;               // one line for the list of commands
  std::string_view details;               // the rest of its help, one paragraph
  std::string_view too_many;              // why extra arguments are refused, when that needs saying
  void (*run)(const Arguments& arguments);
};

// A store that a command works on: named by a positional argument, a file, or in its place by an
// option whose value is the connection string of a PostgreSQL server.
struct StorePlace {
  std::string_view positional;
  std::string_view server_option;
};

// The command's stores, in the order of its positional arguments.
std::vector<StorePlace> StoresOf(const Command& command);

const std::vector<Command>& Commands();
const Command* FindCommand(std::string_view name);

}  // namespace admin
