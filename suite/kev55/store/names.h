#pragma once

#include <string>
#include <string_view>

namespace kev55 {

// How names are compared in the store: a key is the name without trailing blanks, and for
// application codes and procedure names also upper-cased, as the program's fixed-width texts
// reach the store padded and in whatever case the caller wrote them.
std::string PlainName(std::string_view name);
std::string FoldedName(std::string_view name);

}  // namespace kev55
