// Windows on several threads: notifications, posted events, timers, message boxes, the keyboard
// buffer and the frame's close, all through the headless display.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "platform/runtime/core/keycodes.h"
#include "platform/runtime/core/message_box.h"
#include "platform/runtime/core/threads.h"
#include "platform/runtime/headless/headless_program.h"
#include "platform/runtime/tests/test_windows.h"

namespace rt {
namespace {

using testing::RunLoop;
using testing::WindowLog;
using testing::WindowRecord;

// The frame posts this code and the child's loop compares against it, so both sides must use the
// same constant.
constexpr int kShowAgain = 99999;

// One notification as the frame received it, with thread being the sender. The defaulted
// comparison lets a test check a whole sequence at once.
struct Notified {
  int code;
  ThreadNumber thread;
  long parameter;
  friend bool operator==(const Notified&, const Notified&) = default;
};

// Two program threads and the test's thread share these members. notified_ is filled by the
// frame's thread and read by the test, hence the mutex; answer_ has no lock and may be read only
// after the press that sets it has returned. There is no TearDown, so each test has to end and
// join the program itself before the members the threads use are destroyed.
class WindowThreadsTest : public ::testing::Test {
 protected:
  // Thread 1 opens the frame and starts one child window; the child notifies the frame with code 1
  // when it opens and with code 2 and parameter 77 on user event 99999; the frame answers code 1 by
  // posting 99999 to the child.
  void StartProgram() {
    program_ = std::make_unique<HeadlessProgram>([this] {
      Window frame(testing::FrameWindow(), "Test:Frame");
      frame.Open();
      const ThreadNumber child = Start(
          "Test:Child", [this] { ChildWindow(); }, 25000);
      RunLoop(frame, frame_log_, [&](const Event& event, WindowRecord&) {
        int code = 0;
        ThreadNumber from = 0;
        long parameter = 0;
        // Notification is asked only for a Notify event, and it fills the three variables that are
        // recorded next.
        if (event.code != event::Notify || !Notification(code, from, parameter)) return;
        Record(Notified{code, from, parameter});
        // Only code 1 is answered. Answering code 2 as well would make the child notify again for
        // each post, and the program would never become idle.
        if (code == 1) Post(kShowAgain, 0, child);
      });
      return 0;
    });
    ASSERT_TRUE(program_->WaitIdle());
  }

  // Runs as thread 2. Its first Notify sends code 1 to thread 1 with parameter 0, which the frame
  // records as {1, 2, 0}.
  void ChildWindow() {
    Window window(testing::EveryControlWindow(), "Test:Child");
    window.Open();
    Notify(1, 1, 0);
    RunLoop(window, child_log_, [&](const Event& event, WindowRecord&) {
      if (event.code == kShowAgain) Notify(2, 1, 77);
      if (event.code == event::Accepted && event.field == testing::kButton) {
        // This call holds the child's thread until the display answers, so a test must set the
        // answer before it presses the button.
        answer_ = Message("Save?|Really", "Question", MessageIcon::Question,
                          button::Yes | button::No, button::No);
        // The key is put in the buffer before the handler returns to the loop, so the event posted
        // on the next line is the one that picks it up.
        PressKey(key::MouseLeft2);
        window.Post(event::Accepted, testing::kTabButton);
      }
    });
  }

  void Record(const Notified& notified) {
    std::lock_guard lock(mutex_);
    notified_.push_back(notified);
  }

  // Returns a copy made under the lock, so the caller can compare it while the frame's thread goes
  // on recording.
  std::vector<Notified> NotifiedSoFar() {
    std::lock_guard lock(mutex_);
    return notified_;
  }

  // Gives 0 when no window belongs to the procedure, which a test can check before it uses the
  // number.
  WindowId WindowOf(const char* procedure) { return program_->FindWindow(procedure).value_or(0); }

  std::unique_ptr<HeadlessProgram> program_;
  WindowLog frame_log_;
  WindowLog child_log_;
  std::mutex mutex_;
  std::vector<Notified> notified_;
  unsigned answer_ = 0;
};

TEST_F(WindowThreadsTest, TwoWindowsExchangeNotificationsAndAUserEvent) {
  StartProgram();
  // Both entries carry thread 2, the child: code 1 from its opening, then code 2 with 77 once the
  // frame's post has reached it.
  EXPECT_EQ(NotifiedSoFar(), (std::vector<Notified>{{1, 2, 0}, {2, 2, 77}}));
  const auto child_codes = child_log_.Codes();
  EXPECT_NE(std::find(child_codes.begin(), child_codes.end(), kShowAgain), child_codes.end());
  ASSERT_TRUE(program_->Choose(WindowOf("Test:Frame"), testing::kExit));
  EXPECT_EQ(program_->Join(), 0);
}

TEST_F(WindowThreadsTest, ClosingTheFrameClosesEveryOtherWindowFirst) {
  StartProgram();
  const WindowId frame = WindowOf("Test:Frame");
  // Both numbers are taken before the close, as the windows can no longer be looked up afterwards.
  const WindowId child = WindowOf("Test:Child");
  ASSERT_NE(child, 0u);
  ASSERT_TRUE(program_->Close(frame));
  program_->Join();
  EXPECT_EQ(program_->Display().ClosedOrder(), (std::vector<WindowId>{child, frame}));
  const auto child_codes = child_log_.Codes();
  EXPECT_EQ(child_codes.back(), event::CloseDown);
}

TEST_F(WindowThreadsTest, AMessageBoxBlocksItsThreadUntilAnswered) {
  StartProgram();
  // Yes is chosen because the box's default is No, so finding Yes in answer_ shows that the
  // display's answer came back and not the default.
  program_->Display().AnswerNext(button::Yes);
  ASSERT_TRUE(program_->Press(WindowOf("Test:Child"), testing::kButton));
  EXPECT_EQ(answer_, button::Yes);
  const auto messages = program_->Display().Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Question");
  EXPECT_EQ(messages[0].text, "Save?|Really");
  EXPECT_EQ(messages[0].icon, MessageIcon::Question);
  EXPECT_EQ(messages[0].default_button, button::No);
  EXPECT_EQ(messages[0].thread, 2);
  program_->Close(WindowOf("Test:Frame"));
  program_->Join();
}

TEST_F(WindowThreadsTest, TheKeyboardBufferFeedsTheNextEventsKeyCode) {
  StartProgram();
  program_->Display().AnswerNext(button::No);
  ASSERT_TRUE(program_->Press(WindowOf("Test:Child"), testing::kButton));
  const auto events = child_log_.Events();
  // At least two events are needed: the button's own Accepted and the one the handler posts after
  // the box is answered.
  ASSERT_GE(events.size(), 2u);
  const Event& posted = events.back();
  EXPECT_EQ(posted.code, event::Accepted);
  EXPECT_EQ(posted.field, testing::kTabButton);
  EXPECT_EQ(posted.key_code, key::MouseLeft2);
  program_->Close(WindowOf("Test:Frame"));
  program_->Join();
}

// The clock moves only when the test advances it, so the counts are exact. With a period of 50
// there is no tick at 49, one at 50 and a second at 100. The last step of 500 covers ten periods
// but adds a single tick, because late ones are merged.
TEST(WindowTimer, TicksWhenItsPeriodHasPassedAndMergesLateTicks) {
  WindowLog log;
  HeadlessProgram program([&] {
    Window window(testing::FrameWindow(), "Test:Timed");
    window.SetTimer(50);
    window.Open();
    RunLoop(window, log);
    return 0;
  });
  ASSERT_TRUE(program.WaitIdle());
  const auto timer_events = [&] {
    // The codes are kept in a local so that begin and end belong to the same list.
    const auto codes = log.Codes();
    return std::count(codes.begin(), codes.end(), event::Timer);
  };
  program.AdvanceClock(49);
  EXPECT_EQ(timer_events(), 0);
  program.AdvanceClock(1);
  EXPECT_EQ(timer_events(), 1);
  program.AdvanceClock(50);
  EXPECT_EQ(timer_events(), 2);
  program.AdvanceClock(500);
  EXPECT_EQ(timer_events(), 3);
  program.Close(*program.FindWindow("Test:Timed"));
  program.Join();
}

}  // namespace
}  // namespace rt
