#pragma once
// The prompts of the tests of the application layer and of the Win32 windows
// (one fake for both): every box, question and sound recorded, questions and
// file dialogs answered from queues (none queued: Cancel, and cancelled),
// nothing shown and nothing opened.

#include "app/Prompts.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TRecordingPrompts final : public TPrompts {
public:
    enum class TKind { Inform, Warn, Error, Ask };
    struct TBox {
        TKind Kind;
        std::string Text;  // UTF-8
    };

    void Inform(const std::string& text, TBoxScope) override { Boxes.push_back({TKind::Inform, text}); }
    void Warn(const std::string& text, TBoxScope) override
    {
        Boxes.push_back({TKind::Warn, text});
        if (WhileWarning)
            WhileWarning();
    }
    void ShowError(const std::string& text) override { Boxes.push_back({TKind::Error, text}); }
    TAnswer Ask(const TQuestion& question) override
    {
        Boxes.push_back({TKind::Ask, question.Text});
        Questions.push_back(question);
        return Take(Answers, TAnswer::Cancel);
    }
    std::optional<int> AskNumber(const std::string& text, int least, int most) override
    {
        Boxes.push_back({TKind::Ask, text});
        NumberRanges.emplace_back(least, most);
        return Take(Numbers, std::optional<int>());
    }
    std::optional<std::filesystem::path> ChooseFile(TFileDialogKind kind, const std::filesystem::path& start) override
    {
        DialogKinds.push_back(kind);
        DialogStarts.push_back(start);
        return Take(Files, std::optional<std::filesystem::path>());
    }
    void Beep(TCheckSound sound) override { Sounds.push_back(sound); }
    bool OpenDocument(const std::filesystem::path& file) override
    {
        Opened.push_back(file);
        return true;
    }
    void OpenWebAddress(const std::string& address) override { OpenedAddresses.push_back(address); }

    std::vector<TBox> Boxes;
    std::vector<TCheckSound> Sounds;
    std::vector<TFileDialogKind> DialogKinds;  // each file dialog shown, in order
    std::vector<std::filesystem::path> DialogStarts;
    std::vector<std::filesystem::path> Opened;
    std::vector<std::string> OpenedAddresses;  // given to the browser
    std::vector<TQuestion> Questions;          // as asked
    std::deque<TAnswer> Answers;                                 // for the questions, in order
    std::deque<std::optional<int>> Numbers;                      // for the numbers asked, in order
    std::vector<std::pair<int, int>> NumberRanges;               // each number asked for: its least and most
    std::deque<std::optional<std::filesystem::path>> Files;      // for the file dialogs
    std::function<void()> WhileWarning;                          // runs while a warning is "up"

private:
    template <typename T>
    static T Take(std::deque<T>& queue, T none)
    {
        if (queue.empty())
            return none;
        T first = queue.front();
        queue.pop_front();
        return first;
    }
};
