#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <optional>

#include "platform/qt/control_view.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/known_size.h"
#include "platform/runtime/window/snapshot.h"

namespace qtdisplay {

class Images;

// The client area of a window: its background and its controls at their dialog-unit positions,
// converted with the window font's metrics. Controls of a tab stand on the form in window
// coordinates and show while their tab is the current one of its sheet.
class FormWidget final : public QWidget {
 public:
  struct Hooks {
    Sender send;
    // The person resized the form; the size is in dialog units.
    std::function<void(rt::Size)> resized;
    std::function<void()> painted;
    std::function<void()> list_painted;
  };

  FormWidget(Images& images, Hooks hooks, QWidget* parent = nullptr);

  // True when the snapshot gave the form a new size, which its container then takes on.
  bool Show(const rt::SnapshotPtr& snapshot);
  const DialogUnits& Units() const { return units_; }
  QWidget* ControlWidget(int field) const;
  void FocusField(int field);
  QSize sizeHint() const override { return size_hint_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // What the form gives every control; applied again only when it changes.
  struct Look {
    QString name;
    QString description;
    std::string help;
    rt::FontDefinition font;
    long foreground = rt::kNoColour;
    long background = rt::kNoColour;
    friend bool operator==(const Look&, const Look&) = default;
  };

  ControlView* Make(const rt::ControlSnapshot& control);
  void ShowLook(QWidget& widget, const rt::ControlSnapshot& control);
  void Arrange();
  bool Visible(const rt::ControlSnapshot& control) const;
  bool Enabled(const rt::ControlSnapshot& control) const;
  bool ApplySize(rt::Size size);

  Images& images_;
  Hooks hooks_;
  DialogUnits units_;
  QFont window_font_;
  rt::SnapshotPtr shown_;
  std::map<int, ControlView*> controls_;
  std::map<int, Look> looks_;
  QSize size_hint_;
  KnownSize known_size_;
  bool applying_ = false;
  std::optional<long> background_;
};

}  // namespace qtdisplay
