// The frame's first showing: a window that its program publishes while the display settles the
// frame's first batch comes up with the frame, so that the frame is not first painted empty.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/qt/frame_view.h"
#include "platform/qt/qt_display.h"
#include "platform/qt/screen.h"

namespace qtdisplay::testing {
namespace {

constexpr rt::WindowId kFrame = 1;
constexpr rt::WindowId kChild = 2;

rt::SnapshotPtr Window(rt::WindowId id, rt::WindowKind kind, std::string_view procedure) {
  auto snapshot = std::make_shared<rt::WindowSnapshot>();
  snapshot->id = id;
  snapshot->thread = static_cast<rt::ThreadNumber>(id);
  snapshot->procedure = procedure;
  snapshot->kind = kind;
  snapshot->caption = procedure;
  snapshot->size = {200, 120};
  return snapshot;
}

// Notes whether the child was on screen when the frame was first shown.
class FirstShowing : public QObject {
 public:
  explicit FirstShowing(const Screen& screen) : screen_(screen) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~FirstShowing() override { QCoreApplication::instance()->removeEventFilter(this); }

  bool Seen() const { return seen_; }
  bool ChildWasThere() const { return child_was_there_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!seen_ && event->type() == QEvent::Show && screen_.Frame() != nullptr &&
        watched == static_cast<QObject*>(screen_.Frame())) {
      seen_ = true;
      child_was_there_ = screen_.Child(kChild) != nullptr;
    }
    return false;
  }

 private:
  const Screen& screen_;
  bool seen_ = false;
  bool child_was_there_ = false;
};

void ProcessEvents() {
  for (int round = 0; round < 5; ++round) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

struct FirstBatchCase {
  const char* name;
  bool settled;  // the display settles the frame's first batch, during which the child is published
  bool child_with_frame;
};

void PrintTo(const FirstBatchCase& batch, std::ostream* out) { *out << batch.name; }

class FirstBatchTest : public ::testing::TestWithParam<FirstBatchCase> {};

TEST_P(FirstBatchTest, AWindowPublishedWhileTheFrameSettlesShowsWithIt) {
  const FirstBatchCase& c = GetParam();
  QtDisplay display;
  int settled = 0;
  {
    Screen screen([](rt::WindowId, rt::InputMessage) { return true; }, false);
    FirstShowing showing(screen);
    if (c.settled) {
      display.SettleFirstFrame([&] {
        ++settled;
        display.Publish(Window(kChild, rt::WindowKind::MdiChild, "Test:Child"));
      });
    }
    display.AttachScreen(screen);
    display.Publish(Window(kFrame, rt::WindowKind::ApplicationFrame, "Test:Frame"));
    ProcessEvents();
    if (!c.settled) {
      display.Publish(Window(kChild, rt::WindowKind::MdiChild, "Test:Child"));
      ProcessEvents();
    }
    ASSERT_TRUE(showing.Seen());
    EXPECT_EQ(showing.ChildWasThere(), c.child_with_frame);
    EXPECT_NE(screen.Child(kChild), nullptr);
    // Later batches are not held: a second frame snapshot does not settle again.
    display.Publish(Window(kFrame, rt::WindowKind::ApplicationFrame, "Test:Frame"));
    ProcessEvents();
    EXPECT_EQ(settled, c.settled ? 1 : 0);
    display.DetachScreen();
  }
}

INSTANTIATE_TEST_SUITE_P(Batches, FirstBatchTest,
                         ::testing::Values(FirstBatchCase{"Settled", true, true},
                                           FirstBatchCase{"NotSettled", false, false}),
                         [](const ::testing::TestParamInfo<FirstBatchCase>& batch) {
                           return std::string(batch.param.name);
                         });

}  // namespace
}  // namespace qtdisplay::testing
