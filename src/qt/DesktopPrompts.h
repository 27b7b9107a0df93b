#pragma once
// The application layer's prompts over the desktop: the main window's boxes,
// its two file dialogs and the sounds.

#include "app/Prompts.h"

#include <functional>

class QFileDialog;
class QWidget;
class TDesktop;

class TDesktopPrompts final : public TPrompts {
public:
    // `dialog` gives the window's kept dialog of each kind; without it no
    // file is ever chosen.
    using TDialogs = std::function<QFileDialog&(TFileDialogKind)>;
    TDesktopPrompts(TDesktop& desktop, QWidget& owner, TDialogs dialog = {});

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
    QWidget* OwnerFor(TBoxScope scope) const;

    TDesktop& Desktop;
    QWidget& Owner;
    TDialogs Dialog;
};
