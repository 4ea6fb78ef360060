/*
 * Stands in for a screen by keeping in memory what windows publish, ask and request, for a test to
 * read back. Publish and Closed maintain the snapshots and the two window orders; AskMessage takes
 * its answers from the queue that AnswerNext fills. One mutex guards all of it, and the readers
 * return copies, so they may run while window threads publish.
 */
#include "platform/runtime/headless/headless_display.h"

#include <algorithm>

namespace rt {

void HeadlessDisplay::Publish(SnapshotPtr snapshot) {
  std::lock_guard lock(mutex_);
  const WindowId id = snapshot->id;
  // Only a window's first snapshot gives it a place in the order, so this test must precede the
  // store below. Closed leaves the snapshot in latest_, hence a late one for a closed window does
  // not reopen it.
  if (latest_.find(id) == latest_.end()) open_order_.push_back(id);
  latest_[id] = std::move(snapshot);
}

void HeadlessDisplay::Closed(WindowId window) {
  std::lock_guard lock(mutex_);
  open_order_.erase(std::remove(open_order_.begin(), open_order_.end(), window), open_order_.end());
  closed_order_.push_back(window);
}

unsigned HeadlessDisplay::AskMessage(const MessageRequest& request) {
  // Copied under the lock but called after it is released, so the handler may itself use this
  // display without deadlocking.
  std::function<void(const MessageRequest&)> unexpected;
  unsigned answer = request.default_button;
  {
    std::lock_guard lock(mutex_);
    messages_.push_back(request);
    // With a single 2 queued, the first box returns 2; the second returns its default button and
    // goes to the handler.
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.pop_front();
    } else {
      unexpected = unexpected_;
    }
  }
  if (unexpected) unexpected(request);
  return answer;
}

void HeadlessDisplay::PerformStandardAction(WindowId frame, StandardAction action) {
  std::lock_guard lock(mutex_);
  actions_.push_back(StandardActionRecord{frame, action});
}

void HeadlessDisplay::AnswerNext(unsigned button) {
  std::lock_guard lock(mutex_);
  answers_.push_back(button);
}

void HeadlessDisplay::OnUnexpectedMessage(std::function<void(const MessageRequest&)> handler) {
  std::lock_guard lock(mutex_);
  unexpected_ = std::move(handler);
}

std::vector<MessageRequest> HeadlessDisplay::Messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

std::vector<HeadlessDisplay::StandardActionRecord> HeadlessDisplay::StandardActions() const {
  std::lock_guard lock(mutex_);
  return actions_;
}

std::optional<WindowId> HeadlessDisplay::FindWindow(std::string_view procedure) const {
  std::lock_guard lock(mutex_);
  for (auto it = open_order_.rbegin(); it != open_order_.rend(); ++it) {
    // at() finds every open window, since Publish fills both containers under one lock.
    if (latest_.at(*it)->procedure == procedure) return *it;
  }
  return std::nullopt;
}

std::vector<WindowId> HeadlessDisplay::OpenWindows() const {
  std::lock_guard lock(mutex_);
  return open_order_;
}

SnapshotPtr HeadlessDisplay::Snapshot(WindowId window) const {
  std::lock_guard lock(mutex_);
  auto it = latest_.find(window);
  return it == latest_.end() ? nullptr : it->second;
}

std::vector<WindowId> HeadlessDisplay::ClosedOrder() const {
  std::lock_guard lock(mutex_);
  return closed_order_;
}

bool HeadlessDisplay::IsOpen(WindowId window) const {
  std::lock_guard lock(mutex_);
  return std::find(open_order_.begin(), open_order_.end(), window) != open_order_.end();
}

}  // namespace rt
