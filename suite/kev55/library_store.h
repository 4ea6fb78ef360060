#pragma once

namespace kev55 {

class SecurityStore;
struct StoreProblem;

// The store that the security library's Init opened, or null; see store/security_store.h.
const SecurityStore* Store();
// Why Init opened no store (store_problem.h), or null when it opened one.
const StoreProblem* Problem();

}  // namespace kev55
