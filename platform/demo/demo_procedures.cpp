/*
 * Runs the demo as one frame and several child windows, each child on its own thread with its own
 * rows and search text. The frame starts a child when it opens and another for each choice of the
 * menu item. Threads share no row data and talk through events: a child that hides itself notifies
 * thread 1, and the frame posts kShowAgain back to the sender, which then shows its window again.
 */
#include "platform/demo/demo_procedures.h"

#include <cstdint>
#include <cstdlib>

#include "platform/classlib/window_manager.h"
#include "platform/demo/demo_windows.h"
#include "platform/runtime/core/keycodes.h"
#include "platform/runtime/core/message_box.h"
#include "platform/runtime/core/threads.h"
#include "platform/runtime/queue/queue.h"

namespace demo {
namespace {

using classlib::Level;

constexpr std::size_t kStack = 25000;
// The event code the two controllers agree on: the frame posts it and the child's
// TakeWindowEvent() compares against it.
constexpr int kShowAgain = 99999;

class FrameController final : public classlib::WindowManager {
 public:
  using WindowManager::WindowManager;

  Level Init() override {
    const Level level = WindowManager::Init();
    if (level != Level::Benign) return level;
    Open();
    GetWindow().SetStatusText(0, "Listo");
    rt::Start(kWindowProcedure, &Window, kStack);
    return Level::Benign;
  }

  Level TakeAccepted() override {
    const Level level = WindowManager::TakeAccepted();
    if (CurrentEvent().field == kOpenAnother) rt::Start(kWindowProcedure, &Window, kStack);
    return level;
  }

  Level TakeWindowEvent() override {
    const Level level = WindowManager::TakeWindowEvent();
    int code = 0;
    rt::ThreadNumber from = 0;
    long parameter = 0;
    // The event code is tested first, so Notification() is asked for its values only on a Notify
    // event. Code 2 is the one the child's kHide branch sends.
    if (CurrentEvent().code == rt::event::Notify && rt::Notification(code, from, parameter) &&
        code == 2) {
      GetWindow().SetStatusText(0, "Ventana oculta: elija Archivo, Otra ventana");
      rt::Post(kShowAgain, 0, from);
    }
    return level;
  }
};

class WindowController final : public classlib::WindowManager {
 public:
  // Keeps references to locals of Window(), which must therefore outlive the controller.
  WindowController(rt::Window& window, rt::Queue<DemoRow>& rows, rt::FixedText<255>& find)
      : WindowManager(window), rows_(rows), find_(find) {}

  Level Init() override {
    const Level level = WindowManager::Init();
    if (level != Level::Benign) return level;
    SetFirstField(kFind);
    Open();
    // Registers the key with the window, so that pressing it arrives as an AlertKey event in
    // TakeWindowEvent().
    GetWindow().Alert(rt::key::AltF12);
    return Level::Benign;
  }

  Level TakeAccepted() override {
    const Level level = WindowManager::TakeAccepted();
    rt::Window& window = GetWindow();
    switch (CurrentEvent().field) {
      case kSay:
        rt::Message("Hola desde el hilo " + std::to_string(rt::ThisThread()) + "|Segunda l\xEDnea",
                    "Demo", rt::MessageIcon::Information, rt::button::Ok, rt::button::Ok);
        break;
      case kExpandAll:
        // Rows count from 1. A negative level marks a contracted row and its magnitude is the
        // depth, so -1 becomes 1 while a 2 stays as it is.
        for (std::size_t i = 1; i <= rows_.Count(); ++i)
          rows_.Row(i).level = std::labs(rows_.Row(i).level);
        break;
      case kHide:
        window.HideWindow(true);
        rt::Notify(2, 1, rt::ThisThread());
        break;
      case kOptions:
        // Both lists are bound to the same rows, so a position in one is valid in the other.
        window.Select(kTree, window.Selected(kOptions));
        break;
      default:
        break;
    }
    return level;
  }

  Level TakeNewSelection() override {
    const Level level = WindowManager::TakeNewSelection();
    // When no row can be fetched for the selection, the search text is left as it was.
    if (CurrentEvent().field == kTree &&
        rows_.Fetch(static_cast<std::size_t>(GetWindow().Selected(kTree)))) {
      find_.Set(rows_.Buffer().text.Trimmed());
    }
    return level;
  }

  Level TakeWindowEvent() override {
    const Level level = WindowManager::TakeWindowEvent();
    const rt::Event& event = CurrentEvent();
    if (event.code == kShowAgain) GetWindow().HideWindow(false);
    if (event.code == rt::event::AlertKey && event.key_code == rt::key::AltF12) {
      rt::Message("Alt+F12 lleg\xF3 al hilo " + std::to_string(rt::ThisThread()), "Demo",
                  rt::MessageIcon::Question, rt::button::Yes | rt::button::Cancel,
                  rt::button::Cancel);
    }
    return level;
  }

 private:
  rt::Queue<DemoRow>& rows_;
  rt::FixedText<255>& find_;
};

// Fills the queue's buffer and appends it as a row. Only text and level are set here; colours and
// icon go in as the buffer holds them.
void AddRow(rt::Queue<DemoRow>& rows, const char* text, long level) {
  rows.Buffer().text.Set(text);
  rows.Buffer().level = level;
  rows.Append();
}

}  // namespace

int Frame() {
  rt::Window window(DemoFrame(), std::string(kFrameProcedure));
  FrameController controller(window);
  controller.Run();
  return 0;
}

// The data and the binding are declared before the window and the controller, so they are
// destroyed after them and the bound references stay valid throughout Run().
void Window() {
  rt::Queue<DemoRow> rows;
  rt::FixedText<255> find;
  std::uint8_t exact = 0;
  AddRow(rows, "Administracion", -1);
  AddRow(rows, "Instalaci\xF3n de Archivos", 2);
  AddRow(rows, "Companias de Acceso", 2);
  AddRow(rows, "Vestana", -1);
  AddRow(rows, "Prestamos", 2);
  // Split after \xF1 because the next letter, a, is a hex digit and would extend the escape.
  AddRow(rows,
         "Campa\xF1"
         "as de Salud",
         2);
  AddRow(rows, "Ayuda", 1);
  rt::QueueBinding<DemoRow> binding(rows);
  rt::Window window(DemoChild(), std::string(kWindowProcedure));
  window.BindList(kTree, binding);
  window.BindList(kOptions, binding);
  window.BindText(kFind, find.Ref());
  window.BindByte(kExact, exact);
  WindowController controller(window, rows, find);
  controller.Run();
}

}  // namespace demo
