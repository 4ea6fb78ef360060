#pragma once

#include <chrono>
#include <string>

#include "platform/classlib/ini_class.h"

namespace kev55 {

inline constexpr std::chrono::seconds kDefaultServerTimeout{5};

// How long a request to the store's server may wait for its answer, so that a server that has
// frozen holds a window thread no longer: TOBRI.INI's [KEV55] ServerTimeout, whole seconds from 1
// to 300, 5 when it is not given. A value that is not such a number is not used: `warning` then
// says so, and the default stands.
std::chrono::seconds ServerTimeout(const classlib::INIClass& ini, std::string& warning);

}  // namespace kev55
