#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// The rows of a parameterised table are structs whose field `name` says which case the row is. A
// table names its tests by it:
//   INSTANTIATE_TEST_SUITE_P(Cases, SomeTest, ::testing::Values(...), test_support::RowName);
// and the test file's namespace, the one that holds the row struct, says
//   using test_support::PrintTo;
// so that a failing row prints as its name, where GoogleTest would print the struct's bytes.

namespace test_support {

template <typename Row>
concept NamedRow = requires(const Row& row) {
  std::string(row.name);
};

struct RowNamer {
  template <NamedRow Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return std::string(info.param.name);
  }
};
inline constexpr RowNamer RowName;

// Found by argument-dependent lookup through the using-declaration, and chosen over GoogleTest's
// own printer since it asks more of the row.
template <NamedRow Row>
void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

}  // namespace test_support
