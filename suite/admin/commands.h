#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "suite/admin/arguments.h"

namespace admin {

// One subcommand of the tool: how it is called, what it is for, and what it does.
struct Command {
  std::string_view name;
  std::vector<std::string_view> positional;  // the names of its positional arguments, in order
  std::vector<std::string_view> options;     // the options it takes, each with a value
  std::string_view usage;                    // the line after "tobri-admin"
  std::string_view summary;                  // one line for the list of commands
  std::string_view details;                  // the rest of its help, one paragraph
  std::string_view too_many;  // why extra arguments are refused, when that needs saying
  void (*run)(const Arguments& arguments);
};

const std::vector<Command>& Commands();
const Command* FindCommand(std::string_view name);

}  // namespace admin
