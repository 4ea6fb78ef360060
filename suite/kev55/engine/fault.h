#pragma once

#include "platform/runtime/result/status.h"

namespace kev55 {

// Why the store refused a write, in the terms a person can act on.
enum class Fault { None, Refused, Locked, ReadOnly, Full, Failed };

// The outcome of a write or a listing: done, or why not. A failure whose maker names no kind is
// Refused, for what the store will never take (a name that does not exist, a value out of range);
// the other kinds are for a store that could not be written.
using Status = rt::BasicStatus<Fault, Fault::Refused>;

}  // namespace kev55
