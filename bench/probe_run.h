#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bench {

struct ProbeOutput {
  int exit_code = -1;
  std::string standard_output;
};

// Runs a program that lies beside this executable, without a shell, waits for it and gives what it
// wrote on its standard output; nullopt when it could not be started or did not exit normally.
std::optional<ProbeOutput> RunBesideThisProgram(const std::string& name,
                                                const std::vector<std::string>& arguments);

}  // namespace bench
