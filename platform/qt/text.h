#pragma once

#include <QString>
#include <string>
#include <string_view>

// The display's edge of the program's text: everything inside is Windows-1252, Qt speaks UTF-16.

namespace qtdisplay {

QString FromCp1252(std::string_view text);
std::string ToCp1252(const QString& text);

}  // namespace qtdisplay
