#pragma once

#include <string>
#include <vector>

namespace tobri::testing {

// A pointer to each text's bytes, then a null pointer, as a process's entry receives its arguments
// and its environment. The program may write through them; the texts must outlive them.
inline std::vector<char*> PointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace tobri::testing
