#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/core/event.h"
#include "platform/runtime/core/threads.h"
#include "platform/runtime/window/list_binding.h"
#include "platform/runtime/window/window_definition.h"

// The windows the display tests open: a frame with menus, wallpaper, icon and status bar, and a
// window that holds every kind of control, laid out like the program's tree window.

namespace qtdisplay::testing {

inline constexpr std::string_view kFrameProcedure = "Test:Frame";
inline constexpr std::string_view kEveryProcedure = "Test:Every";
inline constexpr std::string_view kModalProcedure = "Test:Modal";

enum MenuField {
  kFileMenu = -1, kAnother = -2, kDisabledEntry = -3, kHiddenEntry = -4, kPrintSetup = -5, kExit = -6,
  kEditMenu = -7, kCut = -8, kCopy = -9, kPaste = -10,
  kWindowMenu = -11, kTile = -12, kCascade = -13,
  kHelpMenu = -14, kHelpOnHelp = -15, kNothing = -16, kModal = -17,
};

enum Field {
  kAsk = 1, kSelectFifth = 2, kMissingIcon = 3, kTree = 4, kSheet = 5, kTab = 6, kOptions = 7, kExact = 8,
  kFind = 9, kIconOnly = 10, kPrompt = 11,
};

// Posted by a test: the window writes what its bound variables hold into the log.
inline constexpr int kReport = 0x5000;

struct TestRow {
  std::string text;
  long colours[4] = {rt::kNoColour, rt::kNoColour, rt::kNoColour, rt::kNoColour};
  long icon = 0;
  long level = 0;
};
rt::FieldValue GetField(const TestRow& row, int field_index);
void SetField(TestRow& row, int field_index, long value);

// One thing a window's thread saw, written by that thread.
struct Record {
  std::string procedure;
  rt::ThreadNumber thread = 0;
  rt::Event event;
  int selected = 0;
  // The tree level of the event's row in the bound rows, after the window applied the input.
  long level = 0;
  std::string find;
  unsigned answer = 0;
  bool ended = false;
};

class Log {
 public:
  void Add(Record record);
  std::vector<Record> Records() const;
  // The records of one procedure that carry that event code.
  std::vector<Record> Find(std::string_view procedure, int code, int field = -1) const;

 private:
  mutable std::mutex mutex_;
  std::vector<Record> records_;
};

rt::WindowDefinition TestFrame();
rt::WindowDefinition EveryControlWindow();
rt::WindowDefinition ModalWindow();

// The program entry: the frame, which opens the every-control window on a thread of its own.
int RunFrame(Log& log);

}  // namespace qtdisplay::testing
