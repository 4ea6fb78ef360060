/*
 * Keeps the status bar's labels in step with the frame's snapshot: new widths rebuild the labels,
 * and every call refreshes their texts and accessible names.
 */
#include "platform/qt/status_zones.h"

#include <QStatusBar>

#include "platform/qt/accessible_names.h"
#include "platform/qt/text.h"

namespace qtdisplay {

void StatusZones::Show(const rt::WindowSnapshot& snapshot, const DialogUnits& units) {
  // Going from widths {-1, 80} to {-1, 60} deletes both labels and makes new ones, so a pointer
  // from Zone() lasts only until the widths change.
  if (snapshot.status_zones != widths_) {
    for (QLabel* label : labels_) {
      frame_.statusBar()->removeWidget(label);
      delete label;
    }
    labels_.clear();
    widths_ = snapshot.status_zones;
    // QMainWindow::statusBar() creates a bar when there is none, so it is not called for a frame
    // without zones.
    QStatusBar* bar = widths_.empty() ? nullptr : frame_.statusBar();
    if (bar != nullptr) bar->setAccessibleName(StatusBarName());
    for (std::size_t i = 0; i < widths_.size(); ++i) {
      auto* label = new QLabel(bar);
      label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      label->setObjectName(QStringLiteral("StatusZone%1").arg(i + 1));
      if (widths_[i] >= 0) {
        label->setFixedWidth(units.PixelsX(widths_[i]));
      } else {
        // The rest-zone cuts a long text rather than pushing the other zones aside.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      }
      bar->addWidget(label, widths_[i] < 0 ? 1 : 0);
      labels_.push_back(label);
    }
  }
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    const QString text =
        i < snapshot.status_texts.size() ? FromCp1252(snapshot.status_texts[i]) : QString();
    labels_[i]->setText(text);
    const QString name = StatusZoneName(i, text);
    // Setting a name notifies screen readers, so an unchanged one is not set again.
    if (labels_[i]->accessibleName() != name) labels_[i]->setAccessibleName(name);
  }
}

}  // namespace qtdisplay
