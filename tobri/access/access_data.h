#pragma once

#include "platform/runtime/queue/queue.h"
#include "platform/runtime/text/fixed_text.h"
#include "tobri/shell/libraries.h"

namespace tobri {

// What each window keeps for its access rules and its security definition.
struct AccessData {
  rt::FixedText<1> control_rules_flag;
  rt::FixedText<1> SCCNOEJEC;
  rt::FixedText<1> SCCVER;
  rt::Queue<kev55::ControlNameRow> KEVQUEUECTL;
  rt::Queue<kev55::FieldRow> KEVQUEUECMP;
  // Work space of the security definition keys.
  rt::FixedText<255> procedure_name;
};

}  // namespace tobri
