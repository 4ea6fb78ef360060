#pragma once

namespace tobri {

// The procedure Tobri:TreeApp: the option tree window, on a thread of its own.
void TreeApp();

}  // namespace tobri
