#pragma once

namespace tobri {

// The procedure Tobri:TreeApp: the option tree window, on a thread of its own.
void TreeApp();

// Builds what every opening of the tree window shares, its window definition and the control table
// read from it, so that the first opening finds them made. It may run on any thread, at the same
// time as an opening: each is built once, and an opening that comes while one is being built waits
// for it.
void PrepareTreeApp();

}  // namespace tobri
