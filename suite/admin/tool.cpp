/*
 * Turns the words of a command line into the run of one command and an exit code. RunTool hands
 * the words to Run, which looks the command up, has SplitArguments divide the words into options
 * and positional arguments, lets NameStores move the store names into their own list, and then
 * calls the command's run function. Errors travel as exceptions up to RunTool, which prints them
 * and picks the code. Help and usage texts are built from the same Command entries that drive
 * parsing, so the two have to agree on names and on the order of stores.
 */
#include "suite/admin/tool.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <iostream>

#include "suite/admin/commands.h"

namespace admin {
namespace {

constexpr char kSeeHelp[] = " (see tobri-admin --help)";

// The throttle numbers in this text are literals, not read from a policy, so they need changing by
// hand with the behaviour they describe. Its lines are also broken by hand, since it does not go
// through Wrapped.
void PrintOverview() {
  std::cout << "Usage: tobri-admin <command> <store> [arguments] [options]\n"
               "       tobri-admin <command> --server '<connection string>' [arguments] [options]\n"
               "Keeps the security store: companies, users, applications, grants and rules.\n"
               "A store is a file, or with --server the current schema of a PostgreSQL server's\n"
               "session; the server's password comes from ~/.pgpass or PGPASSFILE (or peer or\n"
               "certificate authentication), never from the command line or the connection\n"
               "string. Texts are given in UTF-8.\n"
               "The store keeps an audit trail (see audit): logins accepted and refused, saved\n"
               "security definitions, registered procedures and every write of this tool, with\n"
               "the account that did it; never a password or a hash, and a refused login reads\n"
               "the same for an unknown user and a wrong password. Refused logins are throttled\n"
               "(see set-policy): after 10 for one user name within 15 minutes, known or not,\n"
               "each further login for that name waits 1 second, doubling up to 30; an accepted\n"
               "login starts the count again.\n\nCommands:\n";
  for (const Command& command : Commands()) {
    // Summaries line up in one column: prune-audit has 11 characters and gets 7 blanks. A name may
    // have at most 18 characters, because the subtraction is unsigned and a longer name would ask
    // for an enormous string.
    std::cout << "  " << command.name << std::string(18 - command.name.size(), ' ')
              << command.summary << '\n';
  }
  std::cout << "\nSee tobri-admin <command> --help for each command.\n";
}

constexpr char kServerValue[] = " '<connection string>'";

std::string Angled(std::string_view name) { return "<" + std::string(name) + ">"; }

// Every way of calling the command: each of its stores as a file or on a server.
std::vector<std::string> UsageLines(const Command& command) {
  const std::vector<StorePlace> places = StoresOf(command);
  std::vector<std::string> lines;
  // Each bit of on_server stands for one store, set when that store is on a server. Two stores
  // give four lines, from 0 (both files) to 3 (both on servers); a command without stores gives
  // just its plain usage.
  for (unsigned on_server = 0; on_server < (1u << places.size()); ++on_server) {
    std::string line(command.usage);
    for (std::size_t i = 0; i < places.size(); ++i) {
      if ((on_server & (1u << i)) == 0) continue;
      const std::string positional = Angled(places[i].positional);
      // The usage text must contain each store's positional name in angle brackets, spelled as in
      // StoresOf: find would otherwise give npos and replace would throw.
      line.replace(line.find(positional), positional.size(),
                   "--" + std::string(places[i].server_option) + kServerValue);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// What every command with a store says of how it is named.
std::string StoresParagraph(const Command& command) {
  const std::vector<StorePlace> places = StoresOf(command);
  // PrintHelp takes the empty result as the sign to leave the paragraph out.
  if (places.empty()) return {};
  std::string files;
  std::string options;
  for (std::size_t i = 0; i < places.size(); ++i) {
    files += (i == 0 ? "" : " and ") + Angled(places[i].positional);
    options += (i == 0 ? "--" : " and --") + std::string(places[i].server_option);
  }
  const bool one = places.size() == 1;
  return files + (one ? " is a file; " : " are files; ") + options +
         (one ? " in its place names a store" : " in their places name stores") +
         " on a PostgreSQL server, in the current schema of the session that the libpq "
         "connection string opens (host, port, dbname, user; options='-c search_path=S' for "
         "another schema). The string may not hold a password: it comes from ~/.pgpass or the "
         "file PGPASSFILE names, or the server knows the user by peer or certificate "
         "authentication. Messages show the string with libpq's reading of it.";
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
    // The 1 counts the blank before the word. A line of 70 takes a word of 7 and reaches 78, while
    // a word of 8 would make 79 and starts a new line. A word longer than the width stands alone,
    // unbroken. Widths are counted in bytes.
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
  // The summary must not be empty, as front() needs a character. The inner cast is needed because
  // toupper is undefined for negative char values.
  summary.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(summary.front())));
  const std::vector<std::string> usage = UsageLines(command);
  for (std::size_t i = 0; i < usage.size(); ++i) {
    std::cout << (i == 0 ? "Usage: " : "       ") << "tobri-admin " << usage[i] << '\n';
  }
  std::cout << '\n' << Wrapped(summary + ". " + std::string(command.details)) << '\n';
  if (const std::string stores = StoresParagraph(command); !stores.empty()) {
    std::cout << '\n' << Wrapped(stores) << '\n';
  }
}

// One line however the message came: control characters would break it or move the cursor.
void PrintError(std::string message) {
  for (char& c : message) {
    // The cast keeps the bytes of UTF-8 letters, 0x80 and above, from comparing as negative and
    // being replaced where char is signed.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  std::cerr << "tobri-admin: " << message << std::endl;
}

// Builds the message for too few arguments. `names` holds the expected positional arguments in
// order, and the first `given` of them are taken as present. For names store and user with none
// given it reads "needs <store> <user>; <store> is a file, or --server ... in its place".
std::string Missing(const Command& command, const std::vector<std::string_view>& names,
                    std::size_t given, const std::vector<StorePlace>& unnamed) {
  std::string missing;
  for (std::size_t i = given; i < names.size(); ++i) {
    missing += (missing.empty() ? "" : " ") + Angled(names[i]);
  }
  std::string hint;
  for (const StorePlace& place : unnamed) {
    hint += (hint.empty() ? "; " : ", ") + Angled(place.positional) + " is a file, or --" +
            std::string(place.server_option) + kServerValue + " in its place";
  }
  return std::string(command.name) + " needs " + missing + hint + kSeeHelp;
}

// Takes the command's stores out of its positional arguments into `stores`: each one from its
// server option when that was given, else from the next positional argument, as a file. Then the
// positional arguments left must be as many as the command takes.
void NameStores(const Command& command, Arguments& arguments) {
  const std::vector<StorePlace> places = StoresOf(command);
  std::vector<std::string_view> expected;
  std::vector<StorePlace> as_files;
  std::string twice;
  for (const StorePlace& place : places) {
    StoreName store;
    if (const auto server = arguments.options.find(place.server_option);
        server != arguments.options.end()) {
      store.server = server->second;
      // Remembers the stores named by option, so that a surplus positional argument can be
      // explained as the same store named a second time.
      twice += (twice.empty() ? "" : " and ") + Angled(place.positional) + " or --" +
               std::string(place.server_option);
    } else {
      expected.push_back(place.positional);
      as_files.push_back(place);
    }
    arguments.stores.push_back(std::move(store));
  }
  const std::size_t files = expected.size();
  // The command's positional list must begin with its stores, in the order of StoresOf. That many
  // entries are skipped here, and `expected` has only the stores still to be named as files put
  // before the rest.
  expected.insert(expected.end(), command.positional.begin() + places.size(),
                  command.positional.end());

  const std::size_t given = arguments.positional.size();
  const std::string why(command.too_many);
  // With a command taking <store> <user>, --server leaves one argument expected. Two given still
  // fit the full list, so the store was probably named both ways and the message says so. Three
  // exceed even the full list and get the general message below.
  if (given > expected.size() && given <= command.positional.size() && !twice.empty()) {
    throw UsageError("too many arguments for " + std::string(command.name) + ": it takes " + twice +
                     ", not both" + (why.empty() ? std::string(kSeeHelp) : "; " + why));
  }
  if (given > expected.size()) {
    throw UsageError("too many arguments for " + std::string(command.name) +
                     (why.empty() ? std::string(kSeeHelp) : ": " + why));
  }
  if (given < expected.size()) {
    // Positional arguments fill the file stores first, so the hint covers only those not reached:
    // with two file stores and one argument, just the second. The min keeps the iterator within
    // as_files when the arguments missing are not stores.
    const std::vector<StorePlace> unnamed(as_files.begin() + std::min(given, files),
                                          as_files.end());
    throw UsageError(Missing(command, expected, given, unnamed));
  }
  // The count check above guarantees a positional argument for each store without a server. Once
  // these are erased, the command finds only its own arguments in `positional`, and its stores in
  // the order of StoresOf.
  std::size_t next = 0;
  for (StoreName& store : arguments.stores) {
    if (!store.server) store.file = arguments.positional[next++];
  }
  arguments.positional.erase(arguments.positional.begin(),
                             arguments.positional.begin() + static_cast<std::ptrdiff_t>(next));
}

int Run(const std::vector<std::string>& words) {
  if (words.empty()) throw UsageError(std::string("no command given") + kSeeHelp);
  const std::string& name = words.front();
  // Words after the command name in a help call are ignored.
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
  // A copy, so that the server options of the command's stores can be added for SplitArguments
  // without changing the Command entry.
  std::vector<std::string_view> options = command->options;
  for (const StorePlace& place : StoresOf(*command)) options.push_back(place.server_option);
  Arguments arguments =
      SplitArguments(name, std::vector<std::string>(words.begin() + 1, words.end()), options);
  // Comes before NameStores, which would otherwise reject a --help call for lacking its store or
  // other arguments.
  if (arguments.help) {
    PrintHelp(*command);
    return 0;
  }
  // Keeps the whole call, command name included, whereas `positional` is about to lose its store
  // names.
  arguments.given = words;
  NameStores(*command, arguments);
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
