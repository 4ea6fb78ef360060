/*
 * Steps each window diagonally from the previous one; an axis that would overflow the area
 * restarts at 0 on its own.
 */
#include "platform/qt/cascade_placement.h"

namespace qtdisplay {

QPoint NextCascadePlace(QSize area, QSize window, std::optional<QPoint> previous, int step) {
  QPoint place = previous ? *previous + QPoint(step, step) : QPoint(0, 0);
  if (place.x() < 0 || place.x() + window.width() > area.width()) place.setX(0);
  if (place.y() < 0 || place.y() + window.height() > area.height()) place.setY(0);
  return place;
}

}  // namespace qtdisplay
