#pragma once

#include "suite/admin/arguments.h"

namespace admin {

// The audit trail and the throttle's policy: listing the trail in one of its formats, pruning it,
// and setting the policy.
void ListTrail(const Arguments& arguments);
void PruneTrail(const Arguments& arguments);
void SetThrottlePolicy(const Arguments& arguments);

}  // namespace admin
