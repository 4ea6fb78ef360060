#pragma once

#include <QObject>
#include <functional>
#include <set>

#include "platform/runtime/core/input.h"

namespace qtdisplay {

// Sends the keys that a window alerts to that window, whichever of its controls has the focus; the
// control never sees them. Keys the window does not alert go their usual way and are not sent.
class KeyRouter final : public QObject {
 public:
  // The alerted keys of a window, nullptr for a window the screen does not know.
  using Alerted = std::function<const std::set<int>*(rt::WindowId)>;
  using SendKey = std::function<void(rt::WindowId, int)>;

  KeyRouter(Alerted alerted, SendKey send);
  ~KeyRouter() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Alerted alerted_;
  SendKey send_;
};

}  // namespace qtdisplay
