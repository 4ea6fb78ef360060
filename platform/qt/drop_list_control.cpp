/*
 * A combo box that takes its rows and selection from snapshots and sends a person's pick as
 * DropRowPicked. Rows count from 1 in messages and snapshots but from 0 in Qt, so the index shifts
 * by one each way.
 */
#include "platform/qt/drop_list_control.h"

#include <QProxyStyle>

#include "platform/qt/text.h"

namespace qtdisplay {
namespace {

constexpr int kRowsWithoutDefinition = 10;

// The application's style, but with a list popup, which shows exactly the rows asked for: Fusion's
// menu-like popup ignores the number and shows every row.
class ListPopupStyle final : public QProxyStyle {
 public:
  // setStyle takes no ownership, so the style becomes a child of the control and is deleted with
  // it.
  explicit ListPopupStyle(QObject* owner) { setParent(owner); }
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }
};

}  // namespace

DropListControl::DropListControl(int field, Sender send, QWidget* parent) : QComboBox(parent) {
  setStyle(new ListPopupStyle(this));
  connect(this, &QComboBox::activated, this, [this, field, send = std::move(send)](int index) {
    selected_.Sent(index + 1);
    send(MakeInput(rt::InputKind::DropRowPicked, field, index + 1));
  });
}

void DropListControl::ShowState(const rt::ControlSnapshot& control) {
  setMaxVisibleItems(control.drop_rows > 0 ? control.drop_rows : kRowsWithoutDefinition);
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(control.rows.size()));
  for (const auto& row : control.rows) texts.push_back(FromCp1252(row.text));
  const bool rows_changed = texts != texts_;
  if (rows_changed) {
    texts_ = texts;
    clear();
    addItems(texts_);
  }
  // Shows stands first so that it records the snapshot's value even when the rows changed.
  // Refilling the list loses the index, so it is then set again whatever the filter says; a
  // selected of 0 gives -1, no row.
  if (selected_.Shows(control.selected) || rows_changed) setCurrentIndex(control.selected - 1);
}

}  // namespace qtdisplay
