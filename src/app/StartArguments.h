#pragma once
// The files a start names (tavinko SET.dat, "Open with タビンコ"), and how a
// second start hands them to the program already running, so that one
// window serves the user.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the files ask of the window: a set to open (the last .dat named)
// and images to read the cards of, in the order given.
struct TStartFiles {
    std::optional<std::filesystem::path> Set;
    std::vector<std::filesystem::path> Images;
};
TStartFiles SplitStartFiles(std::span<const std::filesystem::path> files);

// The message a second start sends: a tag, then each file made absolute
// against the folder it was started in (the running program has its own),
// as UTF-8, each ended by a NUL, which no path holds.
std::string HandedFilesMessage(std::span<const std::filesystem::path> files,
                               const std::filesystem::path& startFolder);
// The files of such a message; a last part without its NUL was cut off and
// is left out. None for bytes without the tag (a probe that only looked
// whether a program runs sends none): not a start.
std::optional<std::vector<std::filesystem::path>> FilesOfHandedMessage(std::string_view message);

// The name under which the running program waits for a second start's
// files: one per user, so that two users of one machine each have theirs.
std::string InstanceName(std::string_view user);
