#include "suite/admin/tool.h"

#include <cctype>
#include <exception>
#include <iostream>

#include "suite/admin/commands.h"

namespace admin {
namespace {

constexpr char kSeeHelp[] = " (see tobri-admin --help)";

void PrintOverview() {
  std::cout << "Usage: tobri-admin <command> <store> [arguments] [options]\n"
               "Keeps the security store: companies, users, applications, grants and rules.\n"
               "Texts are given in UTF-8.\n\nCommands:\n";
  for (const Command& command : Commands()) {
    std::cout << "  " << command.name << std::string(18 - command.name.size(), ' ')
              << command.summary << '\n';
  }
  std::cout << "\nSee tobri-admin <command> --help for each command.\n";
}

// The paragraph broken into lines of at most 78 columns, at blanks.
std::string Wrapped(const std::string& paragraph) {
  constexpr std::size_t kWidth = 78;
  std::string out;
  std::size_t line_start = 0;
  std::size_t start = 0;
  while (start < paragraph.size()) {
    std::size_t end = paragraph.find(' ', start);
    if (end == std::string::npos) end = paragraph.size();
    const std::string_view word(paragraph.data() + start, end - start);
    if (out.size() > line_start && out.size() - line_start + 1 + word.size() > kWidth) {
      out += '\n';
      line_start = out.size();
    } else if (out.size() > line_start) {
      out += ' ';
    }
    out += word;
    start = end + 1;
  }
  return out;
}

void PrintHelp(const Command& command) {
  std::string summary(command.summary);
  summary.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(summary.front())));
  std::cout << "Usage: tobri-admin " << command.usage << "\n\n"
            << Wrapped(summary + ". " + std::string(command.details)) << '\n';
}

// One line however the message came: control characters would break it or move the cursor.
void PrintError(std::string message) {
  for (char& c : message) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  std::cerr << "tobri-admin: " << message << std::endl;
}

std::string Missing(const Command& command, std::size_t given) {
  std::string names;
  for (std::size_t i = given; i < command.positional.size(); ++i) {
    names += (names.empty() ? "<" : " <") + std::string(command.positional[i]) + ">";
  }
  return std::string(command.name) + " needs " + names + kSeeHelp;
}

int Run(const std::vector<std::string>& words) {
  if (words.empty()) throw UsageError(std::string("no command given") + kSeeHelp);
  const std::string& name = words.front();
  if (name == "--help" || name == "-h" || name == "help") {
    if (words.size() > 1) {
      const Command* command = FindCommand(words[1]);
      if (command == nullptr) throw UsageError("unknown command '" + words[1] + "'" + kSeeHelp);
      PrintHelp(*command);
    } else {
      PrintOverview();
    }
    return 0;
  }
  const Command* command = FindCommand(name);
  if (command == nullptr) throw UsageError("unknown command '" + name + "'" + kSeeHelp);
  const Arguments arguments = SplitArguments(
      name, std::vector<std::string>(words.begin() + 1, words.end()), command->options);
  if (arguments.help) {
    PrintHelp(*command);
    return 0;
  }
  const std::size_t given = arguments.positional.size();
  if (given < command->positional.size()) throw UsageError(Missing(*command, given));
  if (given > command->positional.size()) {
    throw UsageError("too many arguments for " + std::string(command->name) +
                     (command->too_many.empty() ? std::string(kSeeHelp)
                                                : ": " + std::string(command->too_many)));
  }
  command->run(arguments);
  return 0;
}

}  // namespace

int RunTool(const std::vector<std::string>& words) {
  try {
    return Run(words);
  } catch (const UsageError& error) {
    PrintError(error.what());
    return 2;
  } catch (const std::exception& error) {
    PrintError(error.what());
    return 1;
  }
}

}  // namespace admin
