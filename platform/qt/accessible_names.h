#pragma once

#include <QString>
#include <cstddef>

#include "platform/runtime/window/snapshot.h"

// What a screen reader calls a window or a control: what a person sees of it, never the names the
// program uses inside.

namespace qtdisplay {

// The text as it reads without its mnemonic marks: "&Expandir Todo" reads "Expandir Todo", "&&"
// "&".
QString WithoutMnemonic(const QString& text);

// A control's own text where its kind shows one as a label (buttons, check boxes, prompts, tabs),
// else its help text, else the name its definition gives for screen readers; empty when none does,
// which leaves the toolkit to name it by the prompt that labels it.
QString ControlName(const rt::ControlSnapshot& control);
// The control's help text, or a list column's tip; empty when it only repeats the name.
QString ControlDescription(const rt::ControlSnapshot& control);
// The window's caption, else the name its definition gives for screen readers.
QString WindowName(const rt::WindowSnapshot& window);

// A status-bar zone reads as the text it shows; an empty zone says which one it is.
QString StatusZoneName(std::size_t zone, const QString& text);
QString StatusBarName();

}  // namespace qtdisplay
