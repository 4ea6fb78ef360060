#pragma once

#include <string>
#include <string_view>

namespace tobri {

// Reads the login from the command line into the login globals, has the framework library validate
// it, copies it into the general family and checks that the user may run the frame. False when the
// login or the check refused.
bool LogIn();

// "Vestana " and the login's user, company name, data path (long form only) and tax number, each
// without its trailing blanks and joined by single blanks. A title style of "N" (any case, trailing
// blanks ignored) chooses the short form.
std::string FrameTitle(std::string_view title_style);

}  // namespace tobri
