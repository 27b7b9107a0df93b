#pragma once
// The application layer's prompts on Windows: MessageBoxW and a task dialog
// for the save question, the common file dialogs, MessageBeep, ShellExecuteW.

#include "app/Prompts.h"
#include "app/RecordCommands.h"

#include <windows.h>

#include <vector>

class TWin32Prompts final : public TPrompts {
public:
    // The window that owns the boxes of its commands; none until it exists.
    void SetOwner(HWND owner) { Owner = owner; }
    HWND OwnerWindow() const { return Owner; }

    void Inform(const std::string& text, TBoxScope scope) override;
    void Warn(const std::string& text, TBoxScope scope) override;
    void ShowError(const std::string& text) override;
    TAnswer Ask(const TQuestion& question) override;
    std::optional<int> AskNumber(const std::string& text, int least, int most) override;
    std::optional<std::filesystem::path> ChooseFile(TFileDialogKind kind,
                                                    const std::filesystem::path& startName) override;
    void Beep(TCheckSound sound) override;
    bool OpenDocument(const std::filesystem::path& file) override;
    void OpenWebAddress(const std::string& address) override;

private:
    void Box(const std::string& text, TBoxScope scope, UINT icon) const;

    HWND Owner = nullptr;
};

// The prompts of another window than the main one: the same boxes, owned
// by `owner` (read at each box, as the window may be made after these), so
// that after a box the keyboard goes back to that window. Prompts other than
// the Win32 ones (a test's) pass everything through as it is.
class TOwnedPrompts final : public TPrompts {
public:
    TOwnedPrompts(TPrompts& prompts, const HWND& owner) : Inner(prompts), Owner(owner) {}

    void Inform(const std::string& text, TBoxScope scope) override;
    void Warn(const std::string& text, TBoxScope scope) override;
    void ShowError(const std::string& text) override;
    TAnswer Ask(const TQuestion& question) override;
    std::optional<int> AskNumber(const std::string& text, int least, int most) override;
    std::optional<std::filesystem::path> ChooseFile(TFileDialogKind kind,
                                                    const std::filesystem::path& startName) override;
    void Beep(TCheckSound sound) override;
    bool OpenDocument(const std::filesystem::path& file) override;
    void OpenWebAddress(const std::string& address) override;

private:
    template <typename TCall>
    auto Owned(TCall call);

    TPrompts& Inner;
    const HWND& Owner;
};

// The image files to read, several at once; none when cancelled.
std::vector<std::filesystem::path> ChooseImageFiles(HWND owner);
