#pragma once
// The product's name and versions, for every window, the resources and the package.

#include <string>
#include <string_view>

// The short name, UTF-8: the application title, the end of the caption and
// the caption of the program's message boxes.
inline constexpr std::string_view ProductNameUtf8 = "タビンコ";
// The same name in CP932, as every text of the windows is.
const std::string& ProductName();
// The version shown to the user (the version dialog, the application).
inline constexpr std::string_view ProductVersion = "2.04A";
// The four-part file version of the build ("2.4.1.0"), the project's own.
std::string_view ProductFileVersion();
