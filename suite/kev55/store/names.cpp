/*
 * Makes the store's comparison keys: " ab" aside, "ab  " gives "ab" from PlainName, "AB" from
 * FoldedName.
 */
#include "suite/kev55/store/names.h"

#include "platform/runtime/text/codepage.h"
#include "platform/runtime/text/text_bytes.h"

namespace kev55 {

std::string PlainName(std::string_view name) { return std::string(rt::TrimBlanks(name)); }

std::string FoldedName(std::string_view name) { return rt::UpperCp1252(rt::TrimBlanks(name)); }

}  // namespace kev55
