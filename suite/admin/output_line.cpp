/*
 * Builds one output line field by field: both operators go through Add, and the destructor prints
 * the result with its line end.
 */
#include "suite/admin/output_line.h"

#include <iostream>

#include "platform/runtime/text/codepage.h"

namespace admin {

Line::~Line() { std::cout << text_ << '\n'; }

Line& Line::operator<<(const std::string& cp1252) {
  std::string text = rt::Utf8FromCp1252(cp1252);
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  Add(text);
  return *this;
}

Line& Line::operator<<(long number) {
  Add(std::to_string(number));
  return *this;
}

void Line::Add(const std::string& field) {
  // first_ decides, not an empty text_, so an empty first field still gets a tab after it.
  if (!first_) text_ += '\t';
  text_ += field;
  first_ = false;
}

}  // namespace admin
