// Timer ticks: a window has at most one pending at a time, however late its thread takes it, and
// after a late burst the next ticks come when they fall due.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/runtime/headless/headless_program.h"
#include "platform/runtime/tests/test_windows.h"

namespace rt {
namespace {

using testing::WindowLog;
using testing::WindowRecord;

// While a window of this kind is open, the frame that opened it takes no events.
WindowDefinition ModalWindow() {
  WindowDefinition modal;
  modal.label = "TEST$modal";
  modal.kind = WindowKind::Modal;
  modal.caption = "Modal";
  modal.size = {120, 40};
  return modal;
}

// The frame ticks every half second; its menu command opens a modal window on the frame's own
// thread, which ticks too when `modal_timer` is set.
class TimerTicksTest : public ::testing::Test {
 protected:
  // Returns once the program is idle, so the frame is open and its timer set before a test moves
  // the clock. A `modal_timer` of 0 gives the modal window no ticks.
  void Start(int modal_timer) {
    program_ = std::make_unique<HeadlessProgram>([this, modal_timer] {
      Window frame(testing::FrameWindow(), "Test:Timed");
      frame.SetTimer(50);
      frame.Open();
      testing::RunLoop(frame, log_, [&](const Event& event, WindowRecord&) {
        if (event.code != event::Accepted || event.field != testing::kCommand) return;
        Window modal(ModalWindow(), "Test:Modal");
        modal.SetTimer(modal_timer);
        modal.Open();
        // This loop runs nested in the frame's handler, which returns only after the modal window
        // has closed.
        testing::RunLoop(modal, log_);
      });
      return 0;
    });
    ASSERT_TRUE(program_->WaitIdle());
  }

  // Closing the frame ends its loop and lets the procedure return, which Join waits for.
  void TearDown() override {
    if (!program_) return;
    if (const auto frame = program_->FindWindow("Test:Timed")) program_->Close(*frame);
    program_->Join();
  }

  std::size_t Ticks(const char* procedure) const {
    return log_.Find(procedure, event::Timer).size();
  }

  // Declared before `program_` and so destroyed after it, as the program's procedure writes into
  // this log.
  WindowLog log_;
  std::unique_ptr<HeadlessProgram> program_;
};

TEST_F(TimerTicksTest, ALateBurstIsOneTickAndTheNextTicksComeWhenDue) {
  Start(0);
  // The periods due at 50 to 500 give one tick. The next one stays due at 550, so 549 brings
  // nothing, 550 the second tick and 600 the third.
  program_->AdvanceClock(500);
  EXPECT_EQ(Ticks("Test:Timed"), 1u) << "ten periods passed at once";
  program_->AdvanceClock(49);
  EXPECT_EQ(Ticks("Test:Timed"), 1u) << "the burst moved the next tick on by a whole period";
  program_->AdvanceClock(1);
  EXPECT_EQ(Ticks("Test:Timed"), 2u);
  program_->AdvanceClock(50);
  EXPECT_EQ(Ticks("Test:Timed"), 3u);
}

TEST_F(TimerTicksTest, TicksThatFellDueUnderAModalWindowReachItsOwnerAsOne) {
  Start(0);
  ASSERT_TRUE(program_->Choose(*program_->FindWindow("Test:Timed"), testing::kCommand));
  const auto modal = program_->FindWindow("Test:Modal");
  ASSERT_TRUE(modal.has_value());
  // Four separate steps, so that each period falls due on its own while the modal window is open.
  // At 200 the frame has one tick waiting; its next is due at 250.
  for (int period = 0; period < 4; ++period) program_->AdvanceClock(50);
  EXPECT_EQ(Ticks("Test:Timed"), 0u) << "the owner takes nothing while the modal window is open";
  ASSERT_TRUE(program_->Close(*modal));
  EXPECT_EQ(Ticks("Test:Timed"), 1u) << "four late ticks of one window are one";
  program_->AdvanceClock(49);
  EXPECT_EQ(Ticks("Test:Timed"), 1u);
  program_->AdvanceClock(1);
  EXPECT_EQ(Ticks("Test:Timed"), 2u);
}

// Both windows fall due at 50 and at 100. The modal window takes its tick each time, while the
// frame's first stays pending and takes in the second, so closing the modal window delivers one.
TEST_F(TimerTicksTest, TwoWindowsOfOneThreadEachGetTheirOwnTick) {
  Start(50);
  ASSERT_TRUE(program_->Choose(*program_->FindWindow("Test:Timed"), testing::kCommand));
  ASSERT_TRUE(program_->FindWindow("Test:Modal").has_value());
  program_->AdvanceClock(50);
  EXPECT_EQ(Ticks("Test:Modal"), 1u) << "the owner's pending tick does not swallow the modal's";
  program_->AdvanceClock(50);
  EXPECT_EQ(Ticks("Test:Modal"), 2u);
  ASSERT_TRUE(program_->Close(*program_->FindWindow("Test:Modal")));
  EXPECT_EQ(Ticks("Test:Timed"), 1u);
}

}  // namespace
}  // namespace rt
