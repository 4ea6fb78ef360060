#pragma once

class QIcon;

namespace qtdisplay {

// Draws, off screen and in the application's font, one widget of each kind the program's windows
// are made of (a main window with a menu bar, a status bar and an MDI area, a child window holding
// buttons, an entry, a check box, a drop-down list, a tab sheet, a prompt and a list, with
// `window_icon` in its title bar), and deletes them again. The first widget of a kind pays for what
// Qt makes on first use (the style's polish and metrics, the glyphs of the font, the icon's file,
// the painting code's first run); drawn while the login still runs, that is no longer paid by the
// program's first windows.
void WarmUpWidgets(const QIcon& window_icon);

}  // namespace qtdisplay
