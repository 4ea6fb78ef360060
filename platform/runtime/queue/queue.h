#pragma once

#include <cstddef>
#include <vector>

namespace rt {

// An in-memory record queue with one record buffer, the way window procedures use them: rows are
// set up in the buffer and appended, fetched back into it by position (counted from 1) or by a key
// field, and stored back from it. A failed fetch leaves the buffer as it was.
template <typename Record>
class Queue {
 public:
  Record& Buffer() { return buffer_; }
  const Record& Buffer() const { return buffer_; }

  void Append() { rows_.push_back(buffer_); }

  bool Fetch(std::size_t position) {
    if (!Holds(position)) return false;
    buffer_ = rows_[position - 1];
    return true;
  }

  bool Put(std::size_t position) {
    if (!Holds(position)) return false;
    rows_[position - 1] = buffer_;
    return true;
  }

  // Fetches the first row whose key field equals the buffer's; returns its position, 0 when none.
  template <typename Field>
  std::size_t FetchBy(Field Record::*key) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (rows_[i].*key == buffer_.*key) {
        buffer_ = rows_[i];
        return i + 1;
      }
    }
    return 0;
  }

  std::size_t Count() const { return rows_.size(); }
  void Free() { rows_.clear(); }

  // Direct row access for the runtime's list binding; the position must exist.
  const Record& Row(std::size_t position) const { return rows_[position - 1]; }
  Record& Row(std::size_t position) { return rows_[position - 1]; }
  bool Holds(std::size_t position) const { return position >= 1 && position <= rows_.size(); }

 private:
  Record buffer_{};
  std::vector<Record> rows_;
};

}  // namespace rt
