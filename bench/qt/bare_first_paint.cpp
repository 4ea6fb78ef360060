// The least a Qt 6 program does to show a main window with an MDI area and one child window that
// holds a 15-row tree. It ends from the tree's first paint event, once the rows have been drawn.
#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

namespace {

class FirstPaintTree final : public QTreeWidget {
 protected:
  void paintEvent(QPaintEvent* event) override {
    QTreeWidget::paintEvent(event);
    QCoreApplication::quit();
  }
};

// The rows and levels of the runtime's side of the measurement, display_first_paint.cpp.
constexpr struct {
  const char* text;
  int level;
} kRows[] = {{"Administracion", 1},
             {"Instalacion de Archivos", 2},
             {"Companias de Acceso", 2},
             {"Nomina", 1},
             {"Empleados", 2},
             {"Altas", 3},
             {"Bajas", 3},
             {"Pagos", 2},
             {"Prestamos", 2},
             {"Solicitudes", 3},
             {"Abonos", 3},
             {"Reportes", 1},
             {"Mensuales", 2},
             {"Anuales", 2},
             {"Ayuda", 1}};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow frame;
  auto* area = new QMdiArea(&frame);
  frame.setCentralWidget(area);
  frame.resize(640, 480);

  auto* tree = new FirstPaintTree;
  tree->setHeaderHidden(true);
  // The face and size the runtime's window draws its "MS Sans Serif" 8 with here.
  tree->setFont(QFont(QStringLiteral("Liberation Sans"), 8));
  std::vector<QTreeWidgetItem*> parents;
  for (const auto& row : kRows) {
    parents.resize(static_cast<std::size_t>(row.level - 1));
    auto* item = parents.empty() ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(parents.back());
    item->setText(0, QString::fromLatin1(row.text));
    parents.push_back(item);
  }
  tree->expandAll();
  QMdiSubWindow* child = area->addSubWindow(tree);
  child->resize(320, 400);
  frame.show();
  return QApplication::exec();
}
