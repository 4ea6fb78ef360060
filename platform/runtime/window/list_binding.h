#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>
#include <variant>

#include "platform/runtime/queue/queue.h"

namespace rt {

// One field of a record as a list column reads it: a number or Windows-1252 text.
using FieldValue = std::variant<long, std::string>;

// A field read as a number (text as a decimal) or as text (a number in decimal digits).
inline long NumberOf(const FieldValue& value) {
  if (const auto* number = std::get_if<long>(&value)) return *number;
  return std::strtol(std::get<std::string>(value).c_str(), nullptr, 10);
}

inline std::string TextOf(const FieldValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return std::to_string(std::get<long>(value));
}

// How a list control reads the rows of the queue it is bound to and changes a row's tree level.
// Field indexes count the record's fields from 0, as the list's column format consumes them.
class ListBinding {
 public:
  virtual ~ListBinding() = default;
  virtual std::size_t RowCount() const = 0;
  virtual FieldValue RowField(std::size_t row, int field_index) const = 0;
  virtual void SetRowField(std::size_t row, int field_index, long value) = 0;
};

// Binds a Queue<Record> to a list. The record type provides, found by argument-dependent lookup:
//   FieldValue GetField(const Record&, int field_index);
//   void SetField(Record&, int field_index, long value);
template <typename Record>
class QueueBinding final : public ListBinding {
 public:
  explicit QueueBinding(Queue<Record>& queue) : queue_(queue) {}

  std::size_t RowCount() const override { return queue_.Count(); }

  FieldValue RowField(std::size_t row, int field_index) const override {
    if (!queue_.Holds(row)) return FieldValue{0L};
    return GetField(queue_.Row(row), field_index);
  }

  void SetRowField(std::size_t row, int field_index, long value) override {
    if (queue_.Holds(row)) SetField(queue_.Row(row), field_index, value);
  }

 private:
  Queue<Record>& queue_;
};

}  // namespace rt
