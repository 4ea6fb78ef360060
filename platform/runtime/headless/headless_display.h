#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/core/display.h"

namespace rt {

// The display that draws nothing: it keeps every window's latest snapshot, answers message boxes
// from a script (or with their default button), and records what it was asked to do. Tests drive it
// through HeadlessDriver; programs run on it when TOBRI_DISPLAY=headless.
class HeadlessDisplay final : public Display {
 public:
  struct StandardActionRecord {
    WindowId window = 0;
    StandardAction action = StandardAction::None;
  };

  void Publish(SnapshotPtr snapshot) override;
  void Closed(WindowId window) override;
  unsigned AskMessage(const MessageRequest& request) override;
  void PerformStandardAction(WindowId frame, StandardAction action) override;

  // The next message box gets this answer. Boxes beyond the script take their default button, and
  // are reported to the handler for unexpected boxes when one is set.
  void AnswerNext(unsigned button);
  void OnUnexpectedMessage(std::function<void(const MessageRequest&)> handler);
  std::vector<MessageRequest> Messages() const;
  std::vector<StandardActionRecord> StandardActions() const;

  // The open window of that procedure opened last.
  std::optional<WindowId> FindWindow(std::string_view procedure) const;
  std::vector<WindowId> OpenWindows() const;
  // Windows in the order in which they closed.
  std::vector<WindowId> ClosedOrder() const;
  // The latest snapshot of an open window, or of a closed one as it was last shown.
  SnapshotPtr Snapshot(WindowId window) const;
  bool IsOpen(WindowId window) const;

 private:
  mutable std::mutex mutex_;
  std::map<WindowId, SnapshotPtr> latest_;
  std::vector<WindowId> open_order_;
  std::vector<WindowId> closed_order_;
  std::deque<unsigned> answers_;
  std::function<void(const MessageRequest&)> unexpected_;
  std::vector<MessageRequest> messages_;
  std::vector<StandardActionRecord> actions_;
};

}  // namespace rt
