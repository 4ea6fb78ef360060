#include "platform/qt/qt_host.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/qt/application_setup.h"
#include "platform/qt/control_view.h"
#include "platform/qt/fontconfig_preload.h"
#include "platform/qt/fonts.h"
#include "platform/qt/frame_view.h"
#include "platform/qt/program_thread.h"
#include "platform/qt/qt_display.h"
#include "platform/qt/screen.h"
#include "platform/qt/widget_warm_up.h"
#include "platform/qt/window_manager_check.h"
#include "platform/runtime/core/idle_tracker.h"

namespace qtdisplay {
namespace {

constexpr std::chrono::milliseconds kFirstWindows{20};
// A program that never settles (a window whose timer keeps it busy) gets its screenshot taken as it
// is after this long.
constexpr std::chrono::seconds kSettleAtMost{15};

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Qt ends the process when it cannot reach the X server it is sent to, and by then the program
// would have begun. So a local X display (":N") is tried first: no server listening means the
// runtime does not start, and the program ends with 0 before anything runs.
bool LocalXServerAnswers() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0' && std::strncmp(platform, "xcb", 3) != 0)
    return true;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] != ':') return true;
  const std::string number(display + 1, std::strcspn(display + 1, "."));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%s", number.c_str());
  const int socket_descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket_descriptor < 0) return true;
  const bool answers =
      connect(socket_descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(socket_descriptor);
  if (!answers) std::fprintf(stderr, "no X server answers on display %s\n", display);
  return answers;
}

// Carries out the host options that close the program by themselves.
class Closer {
 public:
  Closer(const HostOptions& options, Screen& screen, QtDisplay& display, rt::IdleTracker& idle)
      : options_(options), screen_(screen), display_(display), idle_(idle) {
    if (options_.close_after_first_list_paint) {
      // As a bare Qt program quits from its first paint: the display leaves at once and the
      // program's threads finish closing while Qt tears down; Run still waits for thread 1.
      screen_.OnPainted([this](rt::WindowId, Screen::Painted part) {
        if (part != Screen::Painted::List || closing_) return;
        CloseProgram();
        display_.DetachScreen();
        QCoreApplication::exit(0);
      });
    }
    if (!options_.screenshot.empty()) {
      // The program is settled when its threads all wait for input and the display has drawn all
      // they published; a timer rechecks, as a window's own timers may keep it busy now and then.
      QObject::connect(&check_, &QTimer::timeout, &check_, [this] { TakeScreenshotWhenSettled(); });
      check_.start(20);
    }
  }

  bool Failed() const { return failed_; }

 private:
  void TakeScreenshotWhenSettled() {
    const bool settled = screen_.Frame() != nullptr && screen_.EveryWindowPainted() &&
                         !display_.HasPendingWork() && idle_.BusyCount() == 0;
    const bool late = std::chrono::steady_clock::now() - started_ > kSettleAtMost;
    if (closing_ || (!settled && !late)) return;
    check_.stop();
    if (screen_.Frame() == nullptr) {
      std::fprintf(stderr, "no frame window was shown to take a screenshot of\n");
      failed_ = true;
    } else if (!screen_.Frame()->grab().save(QString::fromStdString(options_.screenshot), "PNG")) {
      std::fprintf(stderr, "could not write the screenshot to %s\n", options_.screenshot.c_str());
      failed_ = true;
    }
    CloseProgram();
  }

  // Closing the frame closes every window; a program without one gets each of its windows closed.
  void CloseProgram() {
    if (closing_) return;
    closing_ = true;
    const std::vector<rt::WindowId> windows =
        screen_.FrameId() != 0 ? std::vector<rt::WindowId>{screen_.FrameId()} : screen_.Windows();
    for (const rt::WindowId window : windows)
      display_.Send(window, MakeInput(rt::InputKind::CloseAsked, 0));
  }

  const HostOptions& options_;
  Screen& screen_;
  QtDisplay& display_;
  rt::IdleTracker& idle_;
  QTimer check_;
  const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  bool closing_ = false;
  bool failed_ = false;
};

// While thread 1 initialises and logs in, the Qt thread has nothing to draw yet: it prepares what
// the first windows will need, the font database, while the program's images are decoded beside it,
// gives Qt's own menus and boxes the windows' face, and then, unless the first windows are already
// waiting to be drawn, loads the faces window definitions name and draws one widget of each kind
// off screen.
void WarmUp(Screen& screen, FontconfigPreload& fontconfig, const QtDisplay& display) {
  screen.GetImages().DecodeAllInBackground();
  fontconfig.Wait();
  QFontDatabase::families();
  UseTheWindowsFace();
  if (display.HasPendingWork()) return;
  FamilyFor("MS Sans Serif");
  FamilyFor("Arial");
  QFontMetrics(QApplication::font()).averageCharWidth();
  if (display.HasPendingWork()) return;
  WarmUpWidgets(screen.GetImages().Icon(rt::kApplicationIcon));
}

class QtHost final : public rt::DisplayHost {
 public:
  // Qt takes only the program's name: it would otherwise rewrite the argument list that thread 1
  // reads at the same time, and take arguments that look like its own options.
  QtHost(int&, char** argv, HostOptions options)
      : name_(argv != nullptr && argv[0] != nullptr ? argv[0] : "tobri"),
        options_(std::move(options)) {
    qt_argv_[0] = name_.data();
  }

  int Run(const std::function<int()>& thread1) override {
    if (!LocalXServerAnswers()) return 0;
    FontconfigPreload fontconfig;
    QtDisplay display;
    rt::IdleTracker idle;
    // Thread 1 starts at once: what it publishes while Qt comes up waits for the screen.
    ProgramThread program(display, &idle, thread1);
    bool failed = false;
    {
      QApplication application(qt_argc_, qt_argv_);
      QApplication::setQuitOnLastWindowClosed(false);
      SpeakSpanish(application);
      Screen screen(
          [&display](rt::WindowId window, rt::InputMessage input) {
            return display.Send(window, std::move(input));
          },
          WindowManagerRuns());
      // Not quit(): Qt 6 first asks every window to close, and a window of the program refuses,
      // since only the program closes its windows.
      screen.OnProgramEnded([] { QCoreApplication::exit(0); });
      WarmUp(screen, fontconfig, display);
      Closer closer(options_, screen, display, idle);
      // Qt is up; the program's threads are most likely still opening their first windows. Waiting
      // a moment for them brings the frame up together with its windows instead of empty first.
      idle.WaitIdle(kFirstWindows);
      // A login that took longer (a costly password hash) publishes the frame first and its
      // windows a moment later.
      display.SettleFirstFrame([&idle] { idle.WaitIdle(kFirstWindows); });
      display.AttachScreen(screen);
      QApplication::exec();
      display.DetachScreen();
      failed = closer.Failed();
    }
    const int code = program.Join();
    return failed ? 1 : code;
  }

 private:
  std::string name_;
  int qt_argc_ = 1;
  char* qt_argv_[2] = {nullptr, nullptr};
  HostOptions options_;
};

}  // namespace

bool HasDesktop() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM"); }

bool SharedDesktop() {
  if (rt::HeadlessDisplayAsked()) return false;
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0') {
    const bool shared =
        std::strncmp(platform, "xcb", 3) == 0 || std::strncmp(platform, "wayland", 7) == 0;
    if (!shared) return false;
  }
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

std::unique_ptr<rt::DisplayHost> MakeHost(int& argc, char** argv) {
  return HostFactory({})(argc, argv);
}

rt::DisplayHostFactory HostFactory(HostOptions options) {
  return [options](int& argc, char** argv) -> std::unique_ptr<rt::DisplayHost> {
    if (!HasDesktop()) return nullptr;
    return std::make_unique<QtHost>(argc, argv, options);
  };
}

}  // namespace qtdisplay
