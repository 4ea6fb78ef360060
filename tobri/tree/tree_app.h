#pragma once

namespace tobri {

// The procedure Tobri:TreeApp: the option tree window, on a thread of its own.
void TreeApp();

// Builds what every opening of the tree window shares, its window definition, so that the first
// opening finds it made. It may run on any thread, at the same time as an opening: the definition
// is built once, and an opening that comes while it is being built waits for it.
void PrepareTreeApp();

}  // namespace tobri
