#include "platform/qt/accessible_factory.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "platform/qt/accessible_tree.h"
#include "platform/qt/shells.h"
#include "platform/qt/tree_list_control.h"

namespace qtdisplay {
namespace {

QAccessibleInterface* MakeInterface(const QString&, QObject* object) {
  if (auto* list = dynamic_cast<TreeListControl*>(object)) return new AccessibleTree(list);
  // Qt's own interface of a sub-window reads only its title, which the tree window leaves empty.
  if (auto* shell = dynamic_cast<MdiShell*>(object))
    return new QAccessibleWidget(shell, QAccessible::Window);
  return nullptr;
}

}  // namespace

void InstallAccessibleFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(MakeInterface);
    return true;
  }();
  (void)installed;
}

}  // namespace qtdisplay
