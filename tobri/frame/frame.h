#pragma once

namespace tobri {

// The procedure Tobri:Frame: the application frame on thread 1. Returns when the frame has closed,
// or at once when the login is refused.
void Frame();

}  // namespace tobri
