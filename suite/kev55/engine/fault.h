#pragma once

#include "platform/runtime/result/result.h"
#include "platform/runtime/result/status.h"

namespace kev55 {

// Why the store refused a write, in the terms a person can act on.
enum class Fault { None, Refused, Locked, ReadOnly, Full, Failed };

// The outcome of a write or a listing: done, or why not. A failure whose maker names no kind is
// Refused, for what the store will never take (a name that does not exist, a value out of range);
// the other kinds are for a store that could not be written.
using Status = rt::BasicStatus<Fault, Fault::Refused>;

// How an engine refused a statement, a value bound to it or one of its steps: finer than a Fault,
// so that the store's code tells a key that exists already or a connection that is gone apart,
// and an opening names the kind of its refusal.
enum class EngineFault {
  None,
  Locked,     // another connection held what it needs past the wait
  ReadOnly,   // the store or the transaction only reads
  Denied,     // a right to it is missing
  Full,       // the disk has no room left
  Duplicate,  // a key that exists already
  Damaged,    // its pages fail the engine's own checks
  Lost,       // the connection to the server is gone
  Mismatch,   // the SQL names a table, a column or a function that the store does not have
  Value,      // a value bound that the engine does not take
  Failed,     // anything else; the reason says what
};

// An engine's answer: done, or the engine's reason in words and its kind.
using EngineStatus = rt::BasicStatus<EngineFault, EngineFault::Failed>;
template <typename T>
using EngineResult = rt::Result<T, EngineFault, EngineFault::Failed>;

// The Fault a person acts on for an engine's refusal of a write or a read.
constexpr Fault FaultOf(EngineFault fault) {
  switch (fault) {
    case EngineFault::None:
      return Fault::None;
    case EngineFault::Locked:
      return Fault::Locked;
    case EngineFault::ReadOnly:
    case EngineFault::Denied:
      return Fault::ReadOnly;
    case EngineFault::Full:
      return Fault::Full;
    case EngineFault::Value:
      return Fault::Refused;
    default:
      return Fault::Failed;
  }
}

}  // namespace kev55
