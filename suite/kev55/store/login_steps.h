#pragma once

#include <chrono>
#include <string>

#include "suite/kev55/store/store_types.h"
#include "suite/kev55/store/stored_hash.h"

namespace kev55 {

// A login takes two steps on either engine (store/login_proof.h): the store's challenge, then its
// decision on the workstation's proof. On a site's server the store's functions take them
// (store/site_requests.h); on a file, or for a session that may read the tables, the store's own
// code does (store/local_login.cpp). The workstation's side, which alone sees the password, is one
// for both (store/login.cpp).

// What the store asks of a login: the salt and parameters of the user's keys (or, for a name it
// does not know, ones made up the same way), its nonce, and how long the throttle waits.
struct LoginChallenge {
  std::string salt;
  HashParameters parameters;
  std::string server_nonce;
  std::chrono::seconds wait{0};
};

// The store's decision on the proof: refused, or accepted with its signature, the login's values
// and, on a server, the ticket of the later requests.
struct LoginDecision {
  bool accepted = false;
  std::string server_signature;
  std::string ticket;
  LoginValues values;
  // A file decides a login it cannot write to the trail as it would otherwise (the file is the
  // workstation's own) and says why here; a server refuses to decide it at all.
  std::string trail_failure;
};

}  // namespace kev55
