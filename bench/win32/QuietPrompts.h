#pragma once
// Prompts that show nothing and answer No: a measured run never waits for a box.

#include "app/Prompts.h"

class TQuietPrompts final : public TPrompts {
public:
    void Inform(const std::string&, TBoxScope) override {}
    void Warn(const std::string&, TBoxScope) override {}
    void ShowError(const std::string&) override {}
    TAnswer Ask(const TQuestion&) override { return TAnswer::No; }
    std::optional<std::filesystem::path> ChooseFile(TFileDialogKind, const std::filesystem::path&) override
    {
        return std::nullopt;
    }
    void Beep(TCheckSound) override {}
    bool OpenDocument(const std::filesystem::path&) override { return false; }
    void OpenWebAddress(const std::string&) override {}
};
