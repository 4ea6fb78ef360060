#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <map>
#include <memory>

#include "platform/qt/child_view.h"
#include "platform/qt/form_widget.h"
#include "platform/qt/frame_view.h"
#include "platform/qt/tests/qt_program.h"
#include "platform/qt/tests/test_windows.h"
#include "platform/qt/tree_list_control.h"

namespace qtdisplay::testing {

// The test frame and its every-control window on screen, settled. Each test ends with the program
// closed: no window of it left on screen and none of its threads running.
class DisplayTest : public ::testing::Test {
 public:
  template <typename Widget>
  Widget& Control(int field) {
    auto* widget = dynamic_cast<Widget*>(Form().ControlWidget(field));
    EXPECT_NE(widget, nullptr) << "field " << field;
    return *widget;
  }
  FormWidget& Form() { return *Every().Form(); }
  ChildView& Every() { return *GetScreen().Child(every_); }
  Screen& GetScreen() { return program_->GetScreen(); }

 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start()); }

  // The program on screen, settled, with its every-control window active.
  void Start() {
    program_ = std::make_unique<QtProgram>([this] { return RunFrame(log_); }, window_manager_);
    ASSERT_TRUE(program_->WaitFor([this] {
      return program_->Window(kEveryProcedure) != 0 && program_->GetScreen().EveryWindowPainted();
    }));
    every_ = program_->Window(kEveryProcedure);
    // Focus moves only inside the active window; without a window manager nobody else activates it.
    Frame().activateWindow();
    ASSERT_TRUE(program_->WaitFor([this] { return Frame().isActiveWindow(); }));
    ASSERT_TRUE(program_->Settle());
  }

  void TearDown() override {
    program_.reset();
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
      EXPECT_FALSE(widget->isVisible()) << "left on screen: " << widget->objectName().toStdString();
    }
    EXPECT_TRUE(EveryThreadEnded());
  }

  // Every window thread that logged an event also logged its end.
  bool EveryThreadEnded() const {
    std::map<rt::ThreadNumber, bool> ended;
    for (const WindowRecord& record : log_.Records())
      ended[record.thread] = ended[record.thread] || record.ended;
    for (const auto& [thread, done] : ended) {
      if (!done) return false;
    }
    return true;
  }

  FrameView& Frame() { return *GetScreen().Frame(); }
  TreeListControl& Tree() { return Control<TreeListControl>(kTree); }
  rt::ThreadNumber ThreadOf(std::string_view procedure) const {
    for (const WindowRecord& record : log_.Records()) {
      if (record.procedure == procedure) return record.thread;
    }
    return 0;
  }
  bool WaitForEvent(std::string_view procedure, int code, int field = -1) {
    return program_->WaitFor([&] { return !log_.Find(procedure, code, field).empty(); });
  }
  // The inputs of one kind that the display sent.
  std::vector<rt::InputMessage> SentOfKind(rt::InputKind kind) const {
    std::vector<rt::InputMessage> found;
    for (const auto& [window, input] : program_->Sent()) {
      if (input.kind == kind) found.push_back(input);
    }
    return found;
  }

  WindowLog log_;
  bool window_manager_ = false;
  std::unique_ptr<QtProgram> program_;
  rt::WindowId every_ = 0;
};

}  // namespace qtdisplay::testing
