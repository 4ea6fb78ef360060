#pragma once

#include <string>
#include <string_view>

namespace admin {

// The password for a new user, as typed (UTF-8). From a terminal it is asked twice with echo off;
// from anything else it is the first line of standard input. Never from the command line.
// Throws Failure when no password came, the two differ, or the line is too long.
std::string ReadNewPassword(std::string_view user);

}  // namespace admin
