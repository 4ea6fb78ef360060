#pragma once

namespace qtdisplay {

// Whether a window manager runs on the desktop Qt shows windows on: one gives top-level windows
// their title bar and lets a person move and resize them. Without one (a bare X server, the VNC,
// offscreen or framebuffer platforms) a window stays where the program put it, undecorated. On X
// it asks the root window for a manager that states itself (_NET_SUPPORTING_WM_CHECK, as every
// current manager does); a Wayland compositor always is one. Needs the application object.
bool WindowManagerRuns();

}  // namespace qtdisplay
