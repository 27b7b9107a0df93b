#pragma once
// Winning-number files: the nine slot texts under section "構成要素".

#include "PrizeSlots.h"
#include "StoreFault.h"

#include <string>
#include <string_view>

// Nine texts in slot order; whatever is missing or unreadable is empty.
TWinningNumbers LoadWinningNumbers(const std::string& path);
// The same; `fault` is FileTooLarge for a file too large to be read (which
// gives nine empty texts), else None: every other file reads as it can.
TWinningNumbers LoadWinningNumbers(const std::string& path, TStoreFault& fault);

// All nine keys in one atomic replacement of the file. False: not all stored.
bool SaveWinningNumbers(const std::string& path, const TWinningNumbers& numbers);
// The same with the cause: None when stored.
TStoreFault StoreWinningNumbers(const std::string& path, const TWinningNumbers& numbers);

// True when the path's extension is ".dat" in any letter case.
bool HasDatExtension(std::string_view path);
