#pragma once

// The module procedure of the library GORT.

namespace gortm {

// Gortm:TreeApp, the schedules of the health campaigns; started on a thread of its own, it runs its
// window until it is closed.
void TreeApp();

}  // namespace gortm
