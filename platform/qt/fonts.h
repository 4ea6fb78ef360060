#pragma once

#include <QFont>
#include <QString>
#include <string_view>

#include "platform/runtime/window/window_definition.h"

namespace qtdisplay {

// Faces that window definitions name. An installed face is used as it is. "MS Sans Serif" (a bitmap
// face of the old desktop that no free system carries) and "Microsoft Sans Serif" fall back to what
// Arial falls back to, their closest relative. A missing face gets what Qt's font matching, which
// is fontconfig's on Linux, draws for it: fontconfig's metric aliases give Liberation Sans for
// Arial, and its sans-serif (DejaVu Sans here) stands in for any other.

// The family drawn for a face.
QString FamilyFor(std::string_view face);

// The font of a definition on top of `base`: an empty face or zero points keep base's.
QFont FontFor(const rt::FontDefinition& font, const QFont& base);

}  // namespace qtdisplay
