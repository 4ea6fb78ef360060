// The frame on the desktop: its size and place, the area that scrolls to its windows, where new
// windows open, and sizes reported to the windows as the person or the area changes them.
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>

#include "platform/qt/dialog_units.h"
#include "platform/qt/tests/display_fixture.h"
#include "platform/qt/tests/temporary_config.h"

namespace qtdisplay::testing {
namespace {

QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The last size the display reported for a window, in dialog units.
std::optional<rt::Size> LastReported(const std::vector<QtProgram::SentInput>& sent,
                                     rt::WindowId window) {
  std::optional<rt::Size> size;
  for (const auto& [to, input] : sent) {
    if (to == window && input.kind == rt::InputKind::Resized)
      size = rt::Size{input.width, input.height};
  }
  return size;
}

class WindowAreaTest : public DisplayTest {
 protected:
  QMdiArea& Area() { return Frame().Area(); }
  QRect Visible() { return Area().viewport()->rect(); }
  // Opens one more every-control window and waits until it is on screen.
  QMdiSubWindow* OpenAnother() {
    const rt::WindowId before = program_->Window(kEveryProcedure);
    Frame().Menus().Action(kAnother)->trigger();
    if (!program_->WaitFor([&] {
          const rt::WindowId now = program_->Window(kEveryProcedure);
          return now != before && GetScreen().Child(now)->SubWindow()->isVisible();
        })) {
      return nullptr;
    }
    return GetScreen().Child(program_->Window(kEveryProcedure))->SubWindow();
  }
  // The size an every-control window's thread knows, the size it was last told or else its defined
  // one, against its form's size on screen.
  ::testing::AssertionResult ThreadKnowsTheFormSize(rt::WindowId window) {
    if (!program_->Settle()) return ::testing::AssertionFailure() << "the program did not settle";
    const FormWidget& form = *GetScreen().Child(window)->Form();
    const rt::Size on_screen = form.Units().Units(form.size());
    const rt::Size told =
        LastReported(program_->Sent(), window).value_or(EveryControlWindow().size);
    if (told == on_screen) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "on screen " << on_screen.width << "x" << on_screen.height << ", told " << told.width
           << "x" << told.height;
  }

  TemporaryConfig config_;
};

TEST_F(WindowAreaTest, WithoutAWindowManagerTheFrameFillsTheScreenAndKeepsNothing) {
  // Offscreen windows are drawn with a frame of a few pixels; the client area is the screen's size.
  EXPECT_EQ(Frame().size(), Available().size());
  ASSERT_TRUE(program_->Settle());
  const std::optional<rt::Size> told = LastReported(program_->Sent(), GetScreen().FrameId());
  ASSERT_TRUE(told.has_value()) << "the frame's thread was never told its size";
  EXPECT_EQ(*told, DialogUnits(Frame().font()).Units(Available().size()));
  program_.reset();
  EXPECT_FALSE(std::filesystem::exists(config_.FrameFile()));
}

TEST_F(WindowAreaTest, AWindowReachingPastTheAreaBringsScrollBarsThatReachIt) {
  QMdiSubWindow& window = *Every().SubWindow();
  ASSERT_TRUE(program_->Settle());
  ASSERT_TRUE(Visible().contains(window.geometry())) << "the every-control window starts inside";
  EXPECT_FALSE(Area().verticalScrollBar()->isVisible());
  EXPECT_FALSE(Area().horizontalScrollBar()->isVisible());

  window.move(Visible().width() - window.width() / 2, Visible().height() - window.height() / 2);
  ASSERT_TRUE(program_->WaitFor([&] {
    return Area().verticalScrollBar()->isVisible() && Area().horizontalScrollBar()->isVisible();
  }));
  // Scrolled to the end, the whole window is in sight.
  Area().verticalScrollBar()->setValue(Area().verticalScrollBar()->maximum());
  Area().horizontalScrollBar()->setValue(Area().horizontalScrollBar()->maximum());
  ASSERT_TRUE(program_->WaitFor([&] { return Visible().contains(window.geometry()); }))
      << "the window stands at " << window.x() << "," << window.y();

  Area().verticalScrollBar()->setValue(0);
  Area().horizontalScrollBar()->setValue(0);
  window.move(0, 0);
  EXPECT_TRUE(program_->WaitFor([&] {
    return !Area().verticalScrollBar()->isVisible() && !Area().horizontalScrollBar()->isVisible();
  }));
}

TEST_F(WindowAreaTest, NewWindowsCascadeFromTheTopLeftAndWrapInsideTheArea) {
  // Room for a cascade of two or three.
  Frame().resize(Every().SubWindow()->width() * 2, Every().SubWindow()->height() + 120);
  ASSERT_TRUE(program_->Settle());
  std::vector<QMdiSubWindow*> windows{Every().SubWindow()};
  for (int count = 0; count < 5; ++count) {
    QMdiSubWindow* another = OpenAnother();
    ASSERT_NE(another, nullptr) << count;
    windows.push_back(another);
  }
  ASSERT_TRUE(program_->Settle());
  EXPECT_EQ(windows.front()->pos(), QPoint(0, 0));
  bool wrapped = false;
  for (std::size_t index = 1; index < windows.size(); ++index) {
    const QRect window = windows[index]->geometry();
    EXPECT_TRUE(Visible().contains(window))
        << index << " stands at " << window.x() << "," << window.y();
    const QPoint step = window.topLeft() - windows[index - 1]->pos();
    const bool on = step.x() > 0 && step.x() == step.y();
    const bool again = window.x() == 0 || window.y() == 0;
    EXPECT_TRUE(on || again) << index << " moved by " << step.x() << "," << step.y();
    wrapped = wrapped || (!on && again);
  }
  EXPECT_TRUE(wrapped) << "six windows of this size fit no single cascade in the area";
}

TEST_F(WindowAreaTest, AReturnToASizeTheWindowHadBeforeIsReported) {
  QMdiSubWindow& window = *Every().SubWindow();
  const QSize first = window.size();
  ASSERT_TRUE(ThreadKnowsTheFormSize(every_));
  const std::size_t sized = log_.Find(kEveryProcedure, rt::event::Sized).size();
  window.resize(first + QSize(40, 26));
  ASSERT_TRUE(ThreadKnowsTheFormSize(every_));
  window.resize(first);
  EXPECT_TRUE(ThreadKnowsTheFormSize(every_));
  EXPECT_EQ(log_.Find(kEveryProcedure, rt::event::Sized).size(), sized + 2);
}

TEST_F(WindowAreaTest, AfterTileAndCascadeEveryWindowKnowsItsSize) {
  std::vector<rt::WindowId> windows{every_};
  for (int count = 0; count < 2; ++count) {
    ASSERT_NE(OpenAnother(), nullptr);
    windows.push_back(program_->Window(kEveryProcedure));
  }
  ASSERT_TRUE(program_->Settle());
  // One of them the person had made larger first.
  GetScreen().Child(every_)->SubWindow()->resize(GetScreen().Child(every_)->SubWindow()->size() +
                                                 QSize(30, 30));
  for (const MenuField arrangement : {kTile, kCascade, kTile, kCascade}) {
    Frame().Menus().Action(arrangement)->trigger();
    for (const rt::WindowId window : windows)
      EXPECT_TRUE(ThreadKnowsTheFormSize(window)) << arrangement;
  }
}

// A desktop with a window manager, where the person moves and resizes the frame.
class ManagedFrameTest : public WindowAreaTest {
 protected:
  ManagedFrameTest() { window_manager_ = true; }
  QSize DefinedSize() { return DialogUnits(Frame().font()).Pixels(TestFrame().size); }
  void Restart(const std::optional<std::string>& frame_file = std::nullopt) {
    program_.reset();
    if (frame_file) config_.WriteFrameFile(*frame_file);
    ASSERT_NO_FATAL_FAILURE(Start());
  }
};

TEST_F(ManagedFrameTest, TheFrameOpensAtItsDefinedSizeThenWhereThePersonLeftIt) {
  EXPECT_EQ(Frame().size(), DefinedSize());
  EXPECT_FALSE(std::filesystem::exists(config_.FrameFile()));
  const QRect left(37, 41, 612, 433);
  Frame().setGeometry(left);
  ASSERT_TRUE(program_->Settle());
  Restart();
  EXPECT_EQ(Frame().geometry(), left);
  EXPECT_FALSE(Frame().isMaximized());
  ASSERT_TRUE(program_->Settle());
  EXPECT_EQ(LastReported(program_->Sent(), GetScreen().FrameId()),
            DialogUnits(Frame().font()).Units(left.size()))
      << "the frame's thread knows the size it opened at";
}

TEST_F(ManagedFrameTest, AMaximisedFrameOpensMaximisedAndKeepsItsNormalGeometry) {
  const QRect left(52, 30, 500, 380);
  Frame().setGeometry(left);
  Frame().showMaximized();
  ASSERT_TRUE(program_->WaitFor([&] { return Frame().isMaximized(); }));
  Restart();
  EXPECT_TRUE(Frame().isMaximized());
  EXPECT_EQ(Frame().normalGeometry(), left);
  Frame().showNormal();
  // The frame keeps what it is when it closes: a restart before the normal state has come would
  // keep the maximised one.
  ASSERT_TRUE(
      program_->WaitFor([&] { return !Frame().isMaximized() && Frame().geometry() == left; }));
  Restart();
  EXPECT_FALSE(Frame().isMaximized());
  EXPECT_EQ(Frame().geometry(), left);
}

TEST_F(ManagedFrameTest, AMalformedOrOffScreenKeptGeometryIsNotFollowed) {
  Restart("[Frame]\nX=10\nY=10\nWidth=ancho\nHeight=300\nMaximized=0\n");
  EXPECT_EQ(Frame().size(), DefinedSize());

  // Off every screen and larger than it: the size is cut to the screen, the place is left alone.
  Restart("[Frame]\nX=-9000\nY=10\nWidth=9000\nHeight=300\nMaximized=0\n");
  EXPECT_EQ(Frame().size(), QSize(Available().width(), 300));
}

}  // namespace
}  // namespace qtdisplay::testing
