#pragma once

class QApplication;

// What the program's QApplication is given before its first window shows, so that Qt's own parts
// (menus, message boxes, dialogs) behave and read as the program's windows do.

namespace qtdisplay {

// The program speaks Spanish whatever the desktop's language: Qt's texts (the buttons of message
// boxes, the print setup dialog) come from Qt's Spanish translations. A system without them keeps
// Qt's English and says so once on standard error.
void SpeakSpanish(QApplication& application);

// Alt pressed and released alone takes the keyboard to the menu bar, as desktop users expect.
void ReachMenusFromTheKeyboard();

// Menus and message boxes take the face the windows' definitions ask for, so that one face is seen
// throughout. Needs the font database, so it follows fontconfig's first load.
void UseTheWindowsFace();

// The three above, in order: what a test's QApplication needs to look like the program's.
void SetUpApplication(QApplication& application);

}  // namespace qtdisplay
