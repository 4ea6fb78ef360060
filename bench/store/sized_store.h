#pragma once

#include <filesystem>
#include <string>

// A security store with many users, made fast: one user through the store itself, and the others
// copied from that one in a single transaction of plain SQL, each with a grant, so that the store's
// size grows as a site's would without hashing a password per user.

namespace bench::store {

// Makes the store at `file` with `users` users; empty when it is made, otherwise why not.
std::string MakeStoreOfUsers(const std::filesystem::path& file, int users);

}  // namespace bench::store
