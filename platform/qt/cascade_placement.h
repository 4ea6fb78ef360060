#pragma once

#include <QPoint>
#include <QSize>
#include <optional>

namespace qtdisplay {

// Where a new window of the frame goes, in the coordinates of the area's visible part: the first
// at the top left, each next one a step right of and below the one placed before it. Where that
// would take it past the area's right or bottom edge, it starts again from that edge's opposite,
// so that every new window opens where it can be seen; a window larger than the area stands at
// its left or top edge.
QPoint NextCascadePlace(QSize area, QSize window, std::optional<QPoint> previous, int step);

}  // namespace qtdisplay
