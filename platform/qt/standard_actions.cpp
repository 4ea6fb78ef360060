/*
 * Carries out the standard actions that need no window state: clipboard work, chosen by the type
 * of the focused widget, and building the help box.
 */
#include "platform/qt/standard_actions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>

namespace qtdisplay {

void ClipboardAction(QWidget* focus, rt::StandardAction action) {
  if (auto* entry = qobject_cast<QLineEdit*>(focus)) {
    if (action == rt::StandardAction::Cut) entry->cut();
    if (action == rt::StandardAction::Copy) entry->copy();
    if (action == rt::StandardAction::Paste) entry->paste();
    return;
  }
  // Paste ends here. From here on cut works like copy: the row's text reaches the clipboard and
  // the row stays.
  if (action != rt::StandardAction::Copy && action != rt::StandardAction::Cut) return;
  QString row;
  if (auto* list = qobject_cast<QAbstractItemView*>(focus)) {
    row = list->currentIndex().data(Qt::DisplayRole).toString();
  } else if (auto* drop = qobject_cast<QComboBox*>(focus)) {
    row = drop->currentText();
  } else {
    return;
  }
  // Without a current row the index is invalid and the text empty; the clipboard then keeps what
  // it had.
  if (!row.isEmpty()) QApplication::clipboard()->setText(row);
}

QMessageBox* MakeHelpOnHelp(QWidget* parent) {
  const QString text = QStringLiteral(
      "La Ayuda se abre desde el men\u00fa Ayuda:\n"
      "- Registro muestra el contenido de la ayuda.\n"
      "- Buscar Ayuda Acerca... busca un tema por su nombre.\n"
      "Sobre un control, el puntero muestra una breve ayuda; "
      "sobre una entrada de men\u00fa, la barra de estado la describe.");
  auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("C\u00f3mo usar la Ayuda"),
                              text, QMessageBox::Ok, parent);
  // The box deletes itself when closed, so a caller that keeps it needs a pointer that notices, as
  // Screen's QPointer does.
  box->setAttribute(Qt::WA_DeleteOnClose);
  return box;
}

}  // namespace qtdisplay
