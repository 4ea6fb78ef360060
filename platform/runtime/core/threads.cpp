/*
 * Lets procedures start threads, message them and read their own state through free functions.
 * What concerns another thread goes through Runtime::Current(), which finds the target's context
 * by number; what concerns the caller goes straight to CurrentContext(). Without a runtime or a
 * context, the result is 0 or false.
 */
#include "platform/runtime/core/threads.h"

#include <string>

#include "platform/runtime/core/runtime.h"
#include "platform/runtime/core/thread_context.h"
#include "platform/runtime/core/trace.h"

namespace rt {

ThreadNumber ThisThread() {
  const ThreadContext* context = CurrentContext();
  return context == nullptr ? 0 : context->Number();
}

ThreadNumber Start(std::string_view procedure, std::function<void()> body,
                   std::size_t stack_bytes) {
  Runtime* runtime = Runtime::Current();
  // The body is tested before it is wrapped: a lambda around an empty function would count as
  // non-empty and throw only when called.
  if (runtime == nullptr || !body) return 0;
  return runtime->Start(procedure, [body = std::move(body)](std::string_view) { body(); },
                        stack_bytes, {});
}

ThreadNumber Start(std::string_view procedure, std::function<void(std::string_view)> body,
                   std::size_t stack_bytes, std::string_view parameter) {
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr || !body) return 0;
  return runtime->Start(procedure, std::move(body), stack_bytes, std::string(parameter));
}

bool Post(int event, int field, ThreadNumber thread) {
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr) return false;
  auto context = runtime->Context(thread);
  // Traced before the check, so a post to a thread that is gone leaves a line too.
  trace::Write("post", event, field, "->", thread);
  if (!context) return false;
  QueueItem item;
  item.event.code = event;
  item.event.field = field;
  context->Push(std::move(item));
  return true;
}

bool Notify(int code, ThreadNumber thread, long parameter) {
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr) return false;
  auto context = runtime->Context(thread);
  trace::Write("notify", code, parameter, "->", thread);
  if (!context) return false;
  // The record goes in before the event that announces it; the other way round, the woken thread
  // could look for its notification and find none. The sender is 0 when the caller is not a
  // runtime thread.
  context->PushNotification(NotificationRecord{code, ThisThread(), parameter});
  QueueItem item;
  item.event.code = event::Notify;
  context->Push(std::move(item));
  return true;
}

bool Notification(int& code, ThreadNumber& thread, long& parameter) {
  ThreadContext* context = CurrentContext();
  NotificationRecord record;
  // On false the three outputs keep their old values.
  if (context == nullptr || !context->TakeNotification(record)) return false;
  code = record.code;
  thread = record.thread;
  parameter = record.parameter;
  return true;
}

void PressKey(int key) {
  if (ThreadContext* context = CurrentContext()) context->Keyboard().push_back(key);
}

long SystemProperty(int property) {
  if (property == system_property::ThreadActive) return ActiveThread();
  return 0;
}

ThreadNumber ActiveThread() {
  Runtime* runtime = Runtime::Current();
  return runtime == nullptr ? 0 : runtime->ActiveThread();
}

}  // namespace rt
