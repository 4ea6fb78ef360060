#pragma once

#include <cstdint>
#include <string_view>

// The tables that only a store on a server has, beside the file's (store/schema.h), from format 4
// on: what its functions (server/site_functions.h) keep for themselves and no role but the owner
// reads.
//
//   store_secret    secret: one row of 32 random bytes, made with the store, which gives an unknown
//                   user name a salt of its own (begin_login), so that unknown names answer as
//                   known ones do
//   login_attempts  server_nonce (key), user_name, company, application, user_group, host (as
//                   begin_login was given them), began and not_before (the server's clock, seconds
//                   since 1970): the logins begun and not yet finished, each finished once
//   tickets         ticket_hash (key: SHA-256 of the ticket), user_name, company, application,
//                   expires: the sessions that finished logins opened; a ticket itself is never
//                   kept
//
// The script is written as the file's is, so that the server's schema derives it the same way.

namespace kev55::site_tables {

// The format that brought them.
inline constexpr std::int32_t kSinceFormat = 4;

extern const std::string_view kCreateTables;

// Tables that no role but the owner may read or write, whose rows an administrator's check does
// not read either.
inline constexpr std::string_view kOwnerOnly[] = {"login_attempts", "store_secret", "tickets"};

}  // namespace kev55::site_tables
