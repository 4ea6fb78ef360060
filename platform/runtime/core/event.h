#pragma once

// Events are plain numbers, as the window procedures expect: the runtime's own codes below, and
// user events, which are any other number a program posts (99999, say). Field 0 addresses the
// window itself.

namespace rt {

namespace event {
// Field events.
inline constexpr int Accepted = 1;
inline constexpr int NewSelection = 2;
inline constexpr int Selected = 3;
inline constexpr int Rejected = 4;
inline constexpr int Expanded = 5;
inline constexpr int Contracted = 6;
// Window events (field 0).
inline constexpr int OpenWindow = 0x201;
inline constexpr int CloseWindow = 0x202;
inline constexpr int CloseDown = 0x203;
inline constexpr int Sized = 0x204;
inline constexpr int Timer = 0x205;
inline constexpr int Notify = 0x206;
inline constexpr int AlertKey = 0x207;
inline constexpr int GainFocus = 0x208;
// The first number the runtime never uses for its own events.
inline constexpr int FirstUser = 0x400;
}  // namespace event

struct Event {
  int code = 0;
  int field = 0;
  // The list row that an input named (expand, contract), 0 when none.
  int row = 0;
  // The key that the event reports: an alerted key, or the key a window put in its keyboard buffer.
  int key_code = 0;

  bool IsWindowEvent() const { return field == 0; }
};

}  // namespace rt
