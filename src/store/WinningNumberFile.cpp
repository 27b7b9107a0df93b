#include "WinningNumberFile.h"

#include "Cp932Path.h"
#include "FileBytes.h"
#include "HostPath.h"
#include "IniText.h"

namespace {

// "構成要素"
constexpr std::string_view SectionName = "\x8D\x5C\x90\xAC\x97\x76\x91\x66";

constexpr std::array<std::string_view, SlotCount> FileKeys()
{
    std::array<std::string_view, SlotCount> keys{};
    for (std::size_t i = 0; i < SlotCount; ++i)
        keys[i] = PrizeSlots[i].FileKey;
    return keys;
}

constexpr std::array<std::string_view, SlotCount> Keys = FileKeys();

}  // namespace

TWinningNumbers LoadWinningNumbers(const std::string& path, TStoreFault& fault)
{
    TWinningNumbers numbers;
    fault = TStoreFault::None;
    const auto host = ToHostPath(path);
    if (!host)
        return numbers;
    // One reading of the file for all nine keys, with the results of nine.
    const TFileBytes file = ReadFileBytes(*host);
    if (file.Status == TReadStatus::TooLarge)
        fault = TStoreFault::FileTooLarge;
    if (file.Status != TReadStatus::Read)
        return numbers;
    auto values = FindIniValues(file.Bytes, SectionName, Keys);
    for (std::size_t i = 0; i < SlotCount; ++i) {
        if (values[i])
            numbers[i] = std::move(*values[i]);
    }
    return numbers;
}

TWinningNumbers LoadWinningNumbers(const std::string& path)
{
    TStoreFault ignored = TStoreFault::None;
    return LoadWinningNumbers(path, ignored);
}

TStoreFault StoreWinningNumbers(const std::string& path, const TWinningNumbers& numbers)
{
    std::array<TIniWrite, SlotCount> writes;
    for (std::size_t i = 0; i < SlotCount; ++i)
        writes[i] = {SectionName, Keys[i], numbers[i]};
    return StoreIniStrings(path, writes);
}

bool SaveWinningNumbers(const std::string& path, const TWinningNumbers& numbers)
{
    return StoreWinningNumbers(path, numbers) == TStoreFault::None;
}

bool HasDatExtension(std::string_view path)
{
    const std::string_view extension = ExtensionPart(path);
    constexpr std::string_view dat = ".DAT";
    if (extension.size() != dat.size())
        return false;
    for (std::size_t i = 0; i < dat.size(); ++i) {
        const char c = extension[i];
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != dat[i])
            return false;
    }
    return true;
}
