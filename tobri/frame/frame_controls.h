#pragma once

#include "tobri/access/control_access.h"
#include "tobri/resources/frame_window.h"

namespace tobri {

// The frame's menu entries under control rules, in the order in which they are registered.
inline constexpr ListedControl kFrameControls[] = {
    {"?FileMenu", kFileMenu},
    {"?ArchivoRestaurarArbol", kArchivoRestaurarArbol},
    {"?PrintSetup", kPrintSetup},
    {"?Exit", kExit},
    {"?EditMenu", kEditMenu},
    {"?Cut", kCut},
    {"?Copy", kCopy},
    {"?Paste", kPaste},
    {"?Ventana", kVentana},
    {"?Tile", kTile},
    {"?Cascade", kCascade},
    {"?Ayuda", kAyuda},
    {"?Helpindex", kHelpindex},
    {"?HelpSearch", kHelpSearch},
    {"?HelpOnHelp", kHelpOnHelp},
};

}  // namespace tobri
