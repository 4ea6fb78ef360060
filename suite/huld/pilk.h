#pragma once

// The module procedure of the library HULD.

namespace pilk {

// Pilk:SlcEMP, the employee query; started on a thread of its own, it runs its window until it is
// closed.
void SlcEMP();

}  // namespace pilk
