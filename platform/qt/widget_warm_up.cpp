/*
 * Builds a throwaway main window on the stack, fills it with sample widgets and renders it into an
 * image that is dropped on return. The widgets made with new all end up under the frame, so its
 * destructor deletes them. It must run on Qt's GUI thread once the application object exists, as
 * widgets need both.
 */
#include "platform/qt/widget_warm_up.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

namespace qtdisplay {
namespace {

// Every letter and digit, so that their glyphs are rasterised once here.
constexpr char kSampleText[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 &.,:()";

template <typename Widget>
Widget* Place(Widget* widget, int row) {
  // Rows are 26 pixels apart and 22 high: row 5 starts at y 138 and ends at 160, just above the
  // list at 164.
  widget->setGeometry(8, 8 + 26 * row, 300, 22);
  return widget;
}

}  // namespace

void WarmUpWidgets(const QIcon& window_icon) {
  const QString text = QString::fromLatin1(kSampleText);
  QMainWindow frame;
  frame.menuBar()->addMenu(text.left(8))->addAction(text);
  frame.statusBar()->showMessage(text);
  auto* area = new QMdiArea;
  frame.setCentralWidget(area);

  auto* form = new QWidget;
  Place(new QPushButton(text, form), 0);
  Place(new QLineEdit(text, form), 1);
  Place(new QCheckBox(text, form), 2);
  auto* list = Place(new QComboBox(form), 3);
  list->addItem(text);
  Place(new QLabel(text, form), 4);
  auto* sheet = Place(new QTabWidget(form), 5);
  sheet->addTab(new QWidget, text.left(12));
  auto* rows = new QListWidget(form);
  rows->setGeometry(8, 164, 300, 120);
  rows->addItems({text, text.left(20), text.mid(27)});
  rows->setCurrentRow(0);
  QMdiSubWindow* child = area->addSubWindow(form);
  child->setWindowTitle(text);
  child->setWindowIcon(window_icon);
  child->setGeometry(0, 0, 330, 320);

  frame.resize(640, 480);
  QImage image(frame.size(), QImage::Format_ARGB32_Premultiplied);
  // Paints the frame and its children without show(), so no window appears.
  frame.render(&image);
}

}  // namespace qtdisplay
