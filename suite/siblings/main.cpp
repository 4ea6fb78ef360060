// One of the suite's sibling programs; which one is fixed when it is built.
#include <exception>
#include <iostream>

#include "suite/siblings/sibling.h"

int main(int argc, char** argv) {
  try {
    const siblings::SiblingProgram program{TOBRI_SIBLING_NAME, TOBRI_SIBLING_SUBJECT};
    return siblings::RunSibling(program, argc, argv, std::cout, std::cerr);
  } catch (const std::exception& error) {
    std::cerr << TOBRI_SIBLING_NAME << ": " << error.what() << "\n";
    return 1;
  }
}
