#include "suite/modules/tests/module_run.h"

#include <utility>

#include "platform/classlib/window_manager.h"
#include "platform/runtime/window/window.h"

namespace modules::testing {
namespace {

class FrameController final : public classlib::WindowManager {
 public:
  FrameController(rt::Window& window, std::function<void()> opened)
      : WindowManager(window), opened_(std::move(opened)) {}

  classlib::Level Init() override {
    const classlib::Level level = WindowManager::Init();
    if (level != classlib::Level::Benign) return level;
    Open();
    // Called after Open, so the frame is already there when the procedure opens its child window.
    opened_();
    return classlib::Level::Benign;
  }

 private:
  std::function<void()> opened_;
};

rt::WindowDefinition FrameDefinition() {
  rt::WindowDefinition frame;
  frame.label = "TEST$frame";
  frame.kind = rt::WindowKind::ApplicationFrame;
  frame.caption = "Test frame";
  frame.size = {320, 220};
  return frame;
}

}  // namespace

ModuleRun::ModuleRun(classlib::ErrorClass& errors, std::string_view procedure, void (*plain)(),
                     void (*with_caller)(std::string_view), std::string_view caller)
    : procedure_(procedure),
      plain_(plain),
      with_caller_(with_caller),
      caller_(caller),
      errors_(errors) {
  program_ = std::make_unique<rt::HeadlessProgram>([this] {
    rt::Window frame(FrameDefinition(), std::string(kFrameProcedure));
    FrameController controller(frame, [this] { started_thread_ = Start(); });
    controller.Run();
    return 0;
  });
  program_->WaitIdle();
}

ModuleRun::~ModuleRun() {
  // The frame must be closed before Join, as the program returns only when its controller's Run
  // ends.
  if (const auto frame = program_->FindWindow(kFrameProcedure)) program_->Close(*frame);
  program_->Join();
}

std::optional<ProcedureOutcome> ModuleRun::Outcome() {
  if (outcome_.wait_for(rt::HeadlessProgram::kDeadline) != std::future_status::ready)
    return std::nullopt;
  return outcome_.get();
}

rt::ThreadNumber ModuleRun::Start() {
  if (with_caller_ != nullptr) {
    return rt::Start(
        procedure_,
        [this](std::string_view caller) { Probe([this, caller] { with_caller_(caller); }); },
        kStack, caller_);
  }
  return rt::Start(
      procedure_, [this] { Probe(plain_); }, kStack);
}

void ModuleRun::Probe(const std::function<void()>& procedure) {
  errors_.SetProcedureName(kStarterName);
  ProcedureOutcome outcome;
  outcome.stack = test_support::MeasureStack(procedure);
  // Read before the starter's name is withdrawn on the next line, or it would show nothing of what
  // the procedure left.
  outcome.procedure_name_after = errors_.GetProcedureName();
  errors_.SetProcedureName();
  // Comes last, since the waiting test goes on as soon as the value is set.
  outcome_promise_.set_value(std::move(outcome));
}

}  // namespace modules::testing
