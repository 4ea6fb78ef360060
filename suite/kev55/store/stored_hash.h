#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "suite/kev55/store/store_types.h"

// A stored password hash is a claim about its own price: a store handed over by anyone could ask
// for 8 KiB (cheap to guess, and quick enough to tell its user apart by timing) or for 4 GiB and a
// thousand passes (a login that exhausts the machine). The store reads that claim strictly and
// checks it against its bounds before it uses the hash at all.
//
// The bounds: Argon2id of version 19 only; memory from 19 MiB to 1 GiB; 1 to 10 passes, and at
// least 2 below 64 MiB; parallelism 1, the only one the password library makes, so that any other
// was not made by this suite. Today's parameters, those of every new hash, are the password
// library's interactive ones (64 MiB, 2 passes); a hash inside the bounds but below them is made
// again at the next valid login.

namespace kev55 {

// What an Argon2id hash says about its own cost.
struct HashParameters {
  std::uint32_t memory_kib = 0;
  std::uint32_t passes = 0;
  std::uint32_t lanes = 0;

  friend bool operator==(const HashParameters&, const HashParameters&) = default;
};

// The parameters of a hash in exactly the form the store writes,
// "$argon2id$v=19$m=<memory>,t=<passes>,p=<lanes>$<salt>$<hash>": the numbers decimal, without
// sign or leading zero; salt (16 to 32 bytes) and hash (32 bytes) in standard base64 without
// padding or stray bits. Nullopt for anything else.
std::optional<HashParameters> ReadHashParameters(std::string_view hash);

// The parameters a new hash is made with at the cost: Interactive is today's; TestOnly the
// cheapest the bounds accept (19 MiB, 2 passes).
HashParameters ParametersOf(HashCost cost);

enum class HashStanding { Current, BelowToday, OutOfBounds };

struct HashJudgement {
  HashStanding standing = HashStanding::OutOfBounds;
  std::string_view reason;  // for an administrator, empty when Current; never shows the hash
};

HashJudgement JudgeStoredHash(std::string_view hash);

// The same claim as a user's login keys make it (store/login_proof.h): their parameters inside the
// same bounds (parallelism is always 1), a salt of 16 to 32 bytes and keys of 32 bytes each.
// Parameters that no uint32 holds are out of bounds too.
HashJudgement JudgeLoginKeys(long long passes, long long memory_kib, std::size_t salt_bytes,
                             std::size_t stored_key_bytes, std::size_t server_key_bytes);

}  // namespace kev55
