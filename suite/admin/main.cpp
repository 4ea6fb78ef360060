/*
 * Hands the command-line words after the program's own name to RunTool and returns its result as
 * the exit code.
 */
#include <string>
#include <vector>

#include "suite/admin/tool.h"

int main(int argc, char** argv) {
  return admin::RunTool(std::vector<std::string>(argv + 1, argv + argc));
}
