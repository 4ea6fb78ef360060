/*
 * Checks a queue whose rows pass through one buffer: Append copies the buffer in as a new row,
 * Fetch and FetchBy copy a row out, and Put writes the buffer over a row. Each case starts with
 * three rows whose level equals their position. Row(position) shows what is stored, apart from the
 * buffer.
 */
#include "platform/runtime/queue/queue.h"

#include <gtest/gtest.h>

#include <string>

namespace rt {
namespace {

struct Row {
  std::string name;
  int level = 0;
};

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"one", "two", "three"}) {
      rows.Buffer().name = name;
      // Count is read before Append, so the levels come out as 1, 2 and 3.
      rows.Buffer().level = static_cast<int>(rows.Count()) + 1;
      rows.Append();
    }
  }
  Queue<Row> rows;
};

TEST_F(QueueTest, AppendCopiesTheBufferAndLeavesItInPlace) {
  EXPECT_EQ(rows.Count(), 3u);
  EXPECT_EQ(rows.Buffer().name, "three");
  rows.Buffer().name = "changed";
  EXPECT_EQ(rows.Row(3).name, "three");
}

TEST_F(QueueTest, FetchIsOneBasedAndAFailedFetchLeavesTheBuffer) {
  ASSERT_TRUE(rows.Fetch(1));
  EXPECT_EQ(rows.Buffer().name, "one");
  rows.Buffer().name = "edited";
  for (std::size_t position : {std::size_t{0}, std::size_t{4}, std::size_t{100}}) {
    EXPECT_FALSE(rows.Fetch(position)) << position;
    EXPECT_EQ(rows.Buffer().name, "edited");
  }
}

TEST_F(QueueTest, PutStoresTheBufferBackAtItsPosition) {
  ASSERT_TRUE(rows.Fetch(2));
  rows.Buffer().level = -2;
  ASSERT_TRUE(rows.Put(2));
  EXPECT_EQ(rows.Row(2).level, -2);
  // Position 4 is one past the end: Put refuses it and does not append.
  EXPECT_FALSE(rows.Put(4));
  EXPECT_EQ(rows.Count(), 3u);
}

TEST_F(QueueTest, FetchByAKeyFieldFindsTheFirstEqualRow) {
  rows.Buffer() = Row{"two", 0};
  EXPECT_EQ(rows.FetchBy(&Row::name), 2u);
  EXPECT_EQ(rows.Buffer().level, 2);

  // No row has this name: the answer is 0, which is no valid position, and the buffer keeps its
  // level 9.
  rows.Buffer() = Row{"four", 9};
  EXPECT_EQ(rows.FetchBy(&Row::name), 0u);
  EXPECT_EQ(rows.Buffer().level, 9);
}

TEST_F(QueueTest, FreeEmptiesTheQueue) {
  rows.Free();
  EXPECT_EQ(rows.Count(), 0u);
  EXPECT_FALSE(rows.Fetch(1));
}

}  // namespace
}  // namespace rt
