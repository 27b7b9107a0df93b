#pragma once
// Plain text files that are no settings: an announcement's text to read, a
// calendar file to write.

#include "store/StoreFault.h"

#include <filesystem>
#include <string>
#include <string_view>

struct TLoadedText {
    std::string Utf8;                       // the text, whatever its encoding was
    bool Found = false;                     // there is a file of that name
    TStoreFault Fault = TStoreFault::None;  // why it could not be read
};

// A text saved from a browser or an editor: UTF-8 (with or without a
// byte-order mark), UTF-16LE with its mark, else CP932 (what does not
// convert becomes U+FFFD). At most MaxStoreFileBytes.
TLoadedText ReadTextFile(const std::filesystem::path& hostFile);

// The bytes as the whole file, in one atomic replacement.
TStoreFault WriteTextFile(const std::filesystem::path& hostFile, std::string_view bytes);
