#pragma once
// What a file dialog does with a name typed into it before it takes it: a
// name the dialog would mangle (it parts names at quotes) or that names no
// file is refused with a message, never dropped or changed in silence.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The message (UTF-8) that refuses the typed name, or none: it may be
// taken. `typedUtf8`: the text typed; `file`: the host path it names;
// `mustExist`: an open dialog, where a link to nothing is no file either.
// A folder is none: the dialog goes into it.
std::optional<std::string> TypedFileNameRefusal(std::string_view typedUtf8, const std::filesystem::path& file,
                                                bool mustExist);
