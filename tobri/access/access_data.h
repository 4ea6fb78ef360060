#pragma once

#include "platform/runtime/queue/queue.h"
#include "platform/runtime/text/fixed_text.h"
#include "tobri/shell/libraries.h"

namespace tobri {

// The security library's last answer for one control: its restriction and its visibility.
struct ControlAnswer {
  rt::FixedText<1> SCCNOEJEC;
  rt::FixedText<1> SCCVER;
};

// What a window procedure keeps for its control rules and its security definition, from the
// procedure's start to its end. Own thread only.
struct AccessData {
  // The first character of the library's answer on whether the procedure has control rules.
  rt::FixedText<1> control_rules_flag;
  ControlAnswer answer;
  // The names of the window's listed controls, in the order of its control table.
  rt::Queue<kev55::ControlNameRow> KEVQUEUECTL;
  // Field and file names for the security definition; this program never adds to it.
  rt::Queue<kev55::FieldRow> KEVQUEUECMP;
};

}  // namespace tobri
