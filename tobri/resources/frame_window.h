#pragma once

#include "platform/runtime/window/window_definition.h"

namespace tobri {

// Field numbers of the frame's menu entries.
enum FrameField {
  kFileMenu = -1,
  kArchivoRestaurarArbol = -2,
  kPrintSetup = -3,
  kExit = -4,
  kEditMenu = -5,
  kCut = -6,
  kCopy = -7,
  kPaste = -8,
  kVentana = -9,
  kTile = -10,
  kCascade = -11,
  kAyuda = -12,
  kHelpindex = -13,
  kHelpSearch = -14,
  kHelpOnHelp = -15,
};

// TOBRI$tobri001, structure P1$APPFRAME: the application frame.
const rt::WindowDefinition& FrameWindow();

}  // namespace tobri
