#include "platform/classlib/error_class.h"

#include <gtest/gtest.h>

#include <barrier>
#include <string>
#include <thread>
#include <vector>

namespace classlib {
namespace {

TEST(ErrorClassTest, NestedNamesWithdrawToTheEnclosingOne) {
  ErrorStatusClass main_status;
  ErrorClass errors;
  errors.Init(main_status);
  EXPECT_EQ(errors.GetProcedureName(), "");

  errors.SetProcedureName("Tobri:Frame");
  errors.SetProcedureName("Tobri:TreeApp");
  EXPECT_EQ(errors.GetProcedureName(), "Tobri:TreeApp");
  EXPECT_EQ(main_status.CurrentProcedureName(), "Tobri:TreeApp");

  errors.SetProcedureName();
  EXPECT_EQ(errors.GetProcedureName(), "Tobri:Frame");
  errors.SetProcedureName();
  EXPECT_EQ(errors.GetProcedureName(), "");
  errors.SetProcedureName();
  EXPECT_EQ(errors.GetProcedureName(), "");
}

// Two threads set, nest and withdraw names in lock step, each checking at every step that it sees
// its own names only, while the main thread's name stays where it was.
TEST(ErrorClassTest, EachThreadKeepsItsOwnNames) {
  ErrorStatusClass main_status;
  ErrorClass errors;
  errors.Init(main_status);
  errors.SetProcedureName("Tobri:Frame");

  std::barrier step(2);
  std::vector<std::string> seen[2];
  const auto worker = [&](int index, const std::string& outer, const std::string& inner) {
    auto& log = seen[index];
    log.push_back(errors.GetProcedureName());
    errors.SetProcedureName(outer);
    step.arrive_and_wait();
    log.push_back(errors.GetProcedureName());
    errors.SetProcedureName(inner);
    step.arrive_and_wait();
    log.push_back(errors.GetProcedureName());
    errors.SetProcedureName();
    step.arrive_and_wait();
    log.push_back(errors.GetProcedureName());
  };
  std::thread first(worker, 0, "Jorva:brwBAT", "Jorva:UpdBAT");
  std::thread second(worker, 1, "Wem:BrwTHY", "Wem:UpdTHY");
  first.join();
  second.join();

  EXPECT_EQ(seen[0],
            (std::vector<std::string>{"", "Jorva:brwBAT", "Jorva:UpdBAT", "Jorva:brwBAT"}));
  EXPECT_EQ(seen[1], (std::vector<std::string>{"", "Wem:BrwTHY", "Wem:UpdTHY", "Wem:BrwTHY"}));
  EXPECT_EQ(errors.GetProcedureName(), "Tobri:Frame");
  EXPECT_EQ(main_status.Depth(), 1U);
}

// The main thread may end while the object lives on (a process can run the program entry more than
// once); a later thread that the system gives the ended thread's id is still a thread of its own.
TEST(ErrorClassTest, ALaterThreadWithTheEndedMainThreadsIdKeepsItsOwnNames) {
  ErrorStatusClass main_status;
  ErrorClass errors;
  std::thread::id main_id;
  std::thread main_thread([&] {
    main_id = std::this_thread::get_id();
    errors.Init(main_status);
    errors.SetProcedureName("Tobri:Frame");
  });
  main_thread.join();

  // The C library hands the stack of an ended thread, and with it the id, to the next thread made.
  constexpr int kAttempts = 50;
  bool reused = false;
  std::string seen;
  std::string own;
  for (int attempt = 0; attempt < kAttempts && !reused; ++attempt) {
    std::thread later([&] {
      if (std::this_thread::get_id() != main_id) return;
      reused = true;
      seen = errors.GetProcedureName();
      errors.SetProcedureName("Wem:BrwTHY");
      own = std::string(ErrorStatusClass::ForThisThread().CurrentProcedureName());
    });
    later.join();
  }
  if (!reused) GTEST_SKIP() << "no thread got the ended thread's id in " << kAttempts << " tries";

  EXPECT_EQ(seen, "");
  EXPECT_EQ(own, "Wem:BrwTHY");
  EXPECT_EQ(main_status.CurrentProcedureName(), "Tobri:Frame");
  EXPECT_EQ(main_status.Depth(), 1U);
}

TEST(ErrorStatusClassTest, PastTheCapTheOutermostNamesAreForgotten) {
  ErrorStatusClass status;
  const std::size_t extra = 5;
  for (std::size_t i = 0; i < ErrorStatusClass::kMaxDepth + extra; ++i) {
    status.PushProcedureName("P" + std::to_string(i));
  }
  EXPECT_EQ(status.Depth(), ErrorStatusClass::kMaxDepth);
  EXPECT_EQ(status.CurrentProcedureName(),
            "P" + std::to_string(ErrorStatusClass::kMaxDepth + extra - 1));

  for (std::size_t i = 1; i < ErrorStatusClass::kMaxDepth; ++i) status.PopProcedureName();
  EXPECT_EQ(status.CurrentProcedureName(), "P" + std::to_string(extra));
  status.PopProcedureName();
  EXPECT_EQ(status.CurrentProcedureName(), "");
}

}  // namespace
}  // namespace classlib
