// The window controller's run and dispatch, on a real window thread through the headless display.
#include "platform/classlib/window_manager.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/classlib/translator_class.h"
#include "platform/runtime/headless/headless_program.h"
#include "platform/runtime/text/fixed_text.h"

namespace classlib {
namespace {

// The recorder appends these numbers to its entries, so a press of kButton is logged as
// "TakeAccepted 1".
constexpr int kButton = 1;
constexpr int kEntry = 2;
constexpr int kStop = 3;

rt::WindowDefinition TestWindow() {
  rt::WindowDefinition window;
  window.label = "TEST$controller";
  window.caption = "Caption";
  window.size = {100, 60};
  window.controls = {
      {.field = kButton, .name = "?Button", .kind = rt::ControlKind::Button, .text = "Push"},
      {.field = kEntry, .name = "?Entry", .kind = rt::ControlKind::Entry},
      {.field = kStop, .name = "?Stop", .kind = rt::ControlKind::Button, .text = "Stop"},
  };
  return window;
}

// Records every operation the dispatch reaches, and answers with the levels a test asks for.
class RecordingController : public WindowManager {
 public:
  RecordingController(rt::Window& window, std::vector<std::string>& calls, std::mutex& mutex)
      : WindowManager(window), calls_(calls), mutex_(mutex) {}

  // Start() sets both before Run(), and the overrides return them to steer the dispatch.
  Level init_level = Level::Benign;
  Level accepted_level = Level::Benign;

  // A level other than Benign returns before Open(), so the window stays closed. The base Init()
  // runs first and its own refusal takes precedence over init_level.
  Level Init() override {
    Note("Init");
    const Level level = WindowManager::Init();
    if (level != Level::Benign) return level;
    if (init_level != Level::Benign) return init_level;
    Open();
    return Level::Benign;
  }
  Level Kill() override {
    Note("Kill");
    return WindowManager::Kill();
  }
  // Notes the call before doing any work, so the log keeps the order in which operations were
  // entered. kButton also calls Update() to commit typed text, and kStop answers Fatal whatever
  // accepted_level says.
  Level TakeAccepted() override {
    Note("TakeAccepted " + std::to_string(CurrentEvent().field));
    WindowManager::TakeAccepted();
    if (CurrentEvent().field == kButton) Update();
    if (CurrentEvent().field == kStop) return Level::Fatal;
    return accepted_level;
  }
  Level TakeNewSelection() override {
    Note("TakeNewSelection");
    return WindowManager::TakeNewSelection();
  }
  Level TakeFieldEvent() override {
    Note("TakeFieldEvent " + std::to_string(CurrentEvent().field));
    return WindowManager::TakeFieldEvent();
  }
  Level TakeWindowEvent() override {
    Note("TakeWindowEvent " + std::to_string(CurrentEvent().code));
    return WindowManager::TakeWindowEvent();
  }

 private:
  // Runs on the program's thread while the test thread may be reading the log, hence the lock.
  void Note(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  // Both refer to members of the fixture, so the log is still there after the controller is
  // destroyed at the end of the program's procedure.
  std::vector<std::string>& calls_;
  std::mutex& mutex_;
};

// Runs a RecordingController on the headless program's thread while the test body sends input from
// its own. The log is shared under mutex_; the other results are read once the program is idle or
// joined.
class WindowManagerTest : public ::testing::Test {
 protected:
  // Returns while the controller may still be waiting in its event loop, which is why the lambda
  // copies the two levels instead of referring to these parameters.
  void Start(Level init_level, Level accepted_level) {
    program_ = std::make_unique<rt::HeadlessProgram>([=, this] {
      rt::Window window(TestWindow(), "Test:Controller");
      window.BindText(kEntry, entry_.Ref());
      RecordingController controller(window, calls_, mutex_);
      controller.init_level = init_level;
      controller.accepted_level = accepted_level;
      // Added before Run(), because the texts are translated as the window opens.
      translator_.AddTranslation("Push", "Empujar");
      controller.AddItem(translator_);
      response_ = controller.Run();
      return 0;
    });
    // Waiting for idle lets the opening finish first, so the lookup finds the window if Init()
    // opened it and the log already holds the opening calls.
    ASSERT_TRUE(program_->WaitIdle());
    window_ = program_->FindWindow("Test:Controller").value_or(0);
  }

  // Returns a copy made under the lock, so the caller can inspect it while the program thread goes
  // on recording.
  std::vector<std::string> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // Needs at least two recorded calls, so use it only after an Init() that opened the window.
  std::vector<std::string> CallsSinceOpen() {
    auto calls = Calls();
    calls.erase(calls.begin(), calls.begin() + 2);  // Init, and the open event's TakeWindowEvent
    return calls;
  }

  std::unique_ptr<rt::HeadlessProgram> program_;
  // Stays 0 when no window of that name is open.
  rt::WindowId window_ = 0;
  std::mutex mutex_;
  std::vector<std::string> calls_;
  TranslatorClass translator_;
  rt::FixedText<20> entry_;
  // Written when Run() returns on the program's thread, so read it only after Join().
  Response response_ = Response::None;
};

// With Benign from TakeAccepted() the event goes on to TakeFieldEvent(), giving two entries for
// one press. Closing the window then ends the loop with Cancelled.
TEST_F(WindowManagerTest, FieldEventsGoToTheirKindThenToTakeFieldEvent) {
  Start(Level::Benign, Level::Benign);
  ASSERT_NE(window_, 0u);
  ASSERT_TRUE(program_->Press(window_, kButton));
  EXPECT_EQ(CallsSinceOpen(), (std::vector<std::string>{"TakeAccepted 1", "TakeFieldEvent 1"}));
  ASSERT_TRUE(program_->Close(window_));
  EXPECT_EQ(program_->Join(), 0);
  EXPECT_EQ(Calls().back(), "Kill");
  EXPECT_EQ(response_, Response::Cancelled);
}

// Notify from TakeAccepted() stops the event before TakeFieldEvent(). The second press is still
// handled, which shows that the loop survived.
TEST_F(WindowManagerTest, LevelFiveEndsTheEventAndTheLoopGoesOn) {
  Start(Level::Benign, Level::Notify);
  ASSERT_TRUE(program_->Press(window_, kButton));
  ASSERT_TRUE(program_->Press(window_, kButton));
  EXPECT_EQ(CallsSinceOpen(), (std::vector<std::string>{"TakeAccepted 1", "TakeAccepted 1"}));
  program_->Close(window_);
  program_->Join();
}

// Fatal skips TakeFieldEvent() and leaves the loop without a Close() from the test, so Join()
// returns and Kill directly follows the press in the log.
TEST_F(WindowManagerTest, LevelThreeEndsTheLoopAndKillRuns) {
  Start(Level::Benign, Level::Benign);
  ASSERT_TRUE(program_->Press(window_, kStop));
  EXPECT_EQ(program_->Join(), 0);
  EXPECT_EQ(CallsSinceOpen(), (std::vector<std::string>{"TakeAccepted 3", "Kill"}));
  EXPECT_FALSE(program_->Display().IsOpen(window_));
}

// Compares the whole log, because CallsSinceOpen() would drop both of its entries here.
TEST_F(WindowManagerTest, AnInitOfLevelThreeKeepsTheWindowClosedAndStillKills) {
  Start(Level::Fatal, Level::Benign);
  EXPECT_EQ(program_->Join(), 0);
  EXPECT_EQ(window_, 0u);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Init", "Kill"}));
  EXPECT_EQ(response_, Response::Cancelled);
}

TEST_F(WindowManagerTest, WindowEventsGoToTakeWindowEventOnly) {
  Start(Level::Benign, Level::Benign);
  ASSERT_TRUE(program_->Resize(window_, 120, 80));
  EXPECT_EQ(CallsSinceOpen(),
            (std::vector<std::string>{"TakeWindowEvent " + std::to_string(rt::event::Sized)}));
  program_->Close(window_);
  program_->Join();
}

// Push has a catalogue entry and changes; Stop has none and keeps its text.
TEST_F(WindowManagerTest, OpeningTranslatesTheWindowsTexts) {
  Start(Level::Benign, Level::Benign);
  EXPECT_EQ(program_->Snapshot(window_)->Control(kButton)->text, "Empujar");
  EXPECT_EQ(program_->Snapshot(window_)->Control(kStop)->text, "Stop");
  program_->Close(window_);
  program_->Join();
}

// Calls the numbered Run() directly, with no Init() or event loop. Number 1 is registered and
// receives both requests in order; number 2 is not, and answers Notify without calling anything.
TEST(WindowManagerRun, RunWithANumberRunsThatUpdateProcedureWithTheRequest) {
  std::vector<Request> seen;
  Level unknown = Level::Benign;
  rt::HeadlessProgram program([&] {
    rt::Window window(TestWindow(), "Test:Run");
    WindowManager controller(window);
    controller.AddUpdateProcedure(1, [&](Request request) {
      seen.push_back(request);
      return Level::Benign;
    });
    controller.Run(1, Request::Change);
    controller.Run(1, Request::View);
    unknown = controller.Run(2, Request::Change);
    return 0;
  });
  program.Join();
  EXPECT_EQ(seen, (std::vector<Request>{Request::Change, Request::View}));
  EXPECT_EQ(unknown, Level::Notify);
}

// Editing changes what the control shows but leaves the bound variable blank. The button press
// reaches Update() through the recorder's TakeAccepted(), and that copies the text into entry_.
TEST_F(WindowManagerTest, UpdateTakesTextTypedAndNotCommitted) {
  Start(Level::Benign, Level::Benign);
  rt::InputMessage typed;
  typed.kind = rt::InputKind::EntryEdited;
  typed.field = kEntry;
  typed.text = "typed";
  ASSERT_TRUE(program_->Send(window_, typed));
  EXPECT_TRUE(entry_.IsBlank());
  ASSERT_TRUE(program_->Press(window_, kButton));
  EXPECT_EQ(entry_, "typed");
  EXPECT_EQ(program_->Snapshot(window_)->Control(kEntry)->text, "typed");
  program_->Close(window_);
  program_->Join();
}

}  // namespace
}  // namespace classlib
