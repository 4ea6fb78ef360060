// Where new windows of the frame open.
#include "platform/qt/cascade_placement.h"

#include <gtest/gtest.h>

namespace qtdisplay::testing {
namespace {

// previous is the corner of the window placed before, or nullopt when there is none.
struct PlaceCase {
  const char* what;
  QSize window;
  std::optional<QPoint> previous;
  QPoint place;
};

TEST(CascadePlacementTest, EachNewWindowGoesAStepOnAndStartsAgainWhereItWouldLeaveTheArea) {
  const QSize area(600, 400);
  const int step = 20;
  // A window may touch the area's edge but not cross it: from (380, 280) the far corner lands on
  // 600, 400 and fits. Each axis starts again by itself: from y 290, 310 + 100 passes 400, so y
  // returns to 0 while x goes on to 120. A step that ends below 0, as -50 + 20 does, also gives 0.
  const PlaceCase cases[] = {
      {"the first at the top left", {200, 100}, std::nullopt, {0, 0}},
      {"the next a step on", {200, 100}, QPoint(0, 0), {20, 20}},
      {"still inside", {200, 100}, QPoint(380, 280), {400, 300}},
      {"past the bottom", {200, 100}, QPoint(100, 290), {120, 0}},
      {"past the right", {200, 100}, QPoint(390, 100), {0, 120}},
      {"past both", {200, 100}, QPoint(390, 290), {0, 0}},
      {"taller than the area", {200, 500}, QPoint(40, 0), {60, 0}},
      {"larger than the area", {700, 500}, std::nullopt, {0, 0}},
      {"after a window left of the area", {200, 100}, QPoint(-50, 10), {0, 30}},
  };
  for (const PlaceCase& one : cases) {
    EXPECT_EQ(NextCascadePlace(area, one.window, one.previous, step), one.place) << one.what;
  }
}

}  // namespace
}  // namespace qtdisplay::testing
