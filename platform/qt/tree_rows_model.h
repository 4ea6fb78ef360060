#pragma once

#include <QAbstractListModel>
#include <QString>
#include <vector>

#include "platform/runtime/window/snapshot.h"

namespace qtdisplay {

// A row as the list shows it: its number in the bound queue (from 1), what the snapshot says of it,
// and its text converted once for all the times it is drawn.
struct ShownRow {
  int number = 0;
  rt::RowSnapshot row;
  QString text;
};

// The rows a list shows, flat: for a tree, only those that no contracted node hides.
class TreeRowsModel final : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Replaces the rows when they differ from the shown ones; true when they did.
  bool SetRows(std::vector<ShownRow> rows);
  void SetTip(QString tip) { tip_ = std::move(tip); }
  const ShownRow& RowAt(int index) const { return rows_[static_cast<std::size_t>(index)]; }
  // The index of the row with that queue number, -1 when it is not shown.
  int IndexOf(int number) const;

 private:
  std::vector<ShownRow> rows_;
  QString tip_;
};

}  // namespace qtdisplay
