#pragma once

#include <string>

namespace admin {

// One line of tab-separated output on standard output, written when it goes out of scope: the
// fields converted back to UTF-8, with tabs and line ends inside a field shown as blanks so that
// every entry stays one line of its columns.
class Line {
 public:
  Line() = default;
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;
  ~Line();

  Line& operator<<(const std::string& cp1252);
  Line& operator<<(long number);

 private:
  void Add(const std::string& field);

  std::string text_;
  bool first_ = true;
};

}  // namespace admin
