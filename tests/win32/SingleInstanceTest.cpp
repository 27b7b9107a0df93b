// One window a user: a second start of the real tavinko.exe hands its file
// to the window running in this test, which opens it as Open does.

#include "FormFixture.h"

#include "app/StartArguments.h"
#include "win32/SingleInstance.h"
#include "win32/Win32Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// tavinko.exe as Wine names the host file.
std::wstring ProgramPath()
{
    std::wstring path = L"Z:" + WideOfUtf8(TAVINKO_WINDOW_PROGRAM);
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

class SingleInstanceTest : public FormFixture {
protected:
    // The real program started in `folder` with `arguments`, the messages of
    // this thread run until it ends (the running window must take its
    // files), then what it posted. Its exit code; ~0u when it did not end.
    DWORD SecondStart(const std::filesystem::path& folder, const std::wstring& arguments)
    {
        std::wstring command = L"\"" + ProgramPath() + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                            &process)) {
            ADD_FAILURE() << "tavinko.exe did not start: " << GetLastError();
            return ~0u;
        }
        CloseHandle(process.hThread);
        DWORD waited = WAIT_TIMEOUT;
        for (int turns = 0; turns < 6000 && waited != WAIT_OBJECT_0; ++turns) {
            waited = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 60000, QS_ALLINPUT);
            Pump();
        }
        DWORD code = ~0u;
        if (waited == WAIT_OBJECT_0)
            GetExitCodeProcess(process.hProcess, &code);
        else
            TerminateProcess(process.hProcess, 9);
        CloseHandle(process.hProcess);
        Pump();
        return code;
    }

    static void Pump()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // The form as the program's single instance.
    std::unique_ptr<TInstance> Listening()
    {
        auto instance = std::make_unique<TInstance>(InstanceObjectName(), [this](const std::string& message) {
            if (const auto files = FilesOfHandedMessage(message))
                Form->TakeHandedFiles(*files);
        });
        EXPECT_FALSE(instance->AnotherRuns());
        EXPECT_TRUE(instance->Listen());
        return instance;
    }
};

const std::string OtherSet = "[\x8d\x5c\x90\xac\x97\x76\x91\x66]\r\nFirst1=999999\r\n";  // [構成要素]

TEST_F(SingleInstanceTest, ASecondStartsFileOpensInTheRunningWindowAfterTheUnsavedQuestion)
{
    TForm1& form = StartForm();
    const auto instance = Listening();
    WriteBytes(Folder.Host("other.dat"), OtherSet);
    SetText("Edit1_1", L"123");
    Prompts.Boxes.clear();

    // キャンセル: the changed set stays; the name is relative to the start's folder.
    Prompts.Answers.push_back(TAnswer::Cancel);
    EXPECT_EQ(SecondStart(Folder.Path(), L"other.dat"), 0u);
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_EQ(Prompts.Boxes[0].Kind, TRecordingPrompts::TKind::Ask);
    EXPECT_EQ(Text("Edit1_1"), L"123");

    // 保存しない: the named set comes in.
    Prompts.Answers.push_back(TAnswer::No);
    EXPECT_EQ(SecondStart(Folder.Path(), L"other.dat"), 0u);
    EXPECT_EQ(WindowText(form.Handle()), L"other.dat - タビンコ");
    EXPECT_EQ(Text("Edit1_1"), L"999999");
    EXPECT_EQ(Prompts.Boxes.size(), 2u);

    // A start with no file brings the minimised window back.
    ShowWindow(form.Handle(), SW_MINIMIZE);
    EXPECT_EQ(SecondStart(Folder.Path(), L""), 0u);
    EXPECT_FALSE(IsIconic(form.Handle()));
    EXPECT_EQ(Prompts.Boxes.size(), 2u);
}

// A crash closes the process's handles: the name is free again.
TEST(SingleInstance, TheNameIsHeldWhileItsHolderLives)
{
    const std::wstring name = L"Local\\tavinko-test-" + std::to_wstring(GetCurrentProcessId());
    const auto nothing = [](const std::string&) {};
    {
        TInstance first(name, nothing);
        EXPECT_FALSE(first.AnotherRuns());
        TInstance second(name, nothing);
        EXPECT_TRUE(second.AnotherRuns());
    }
    TInstance again(name, nothing);
    EXPECT_FALSE(again.AnotherRuns());
}

// Another program's WM_COPYDATA is not taken for a start.
TEST(SingleInstance, TakesOnlyItsOwnCopyData)
{
    const std::wstring name = L"Local\\tavinko-test-data-" + std::to_wstring(GetCurrentProcessId());
    std::vector<std::string> received;
    TInstance instance(name, [&received](const std::string& message) { received.push_back(message); });
    ASSERT_TRUE(instance.Listen());
    HWND window = FindWindowExW(HWND_MESSAGE, nullptr, L"TavinkoInstance", name.substr(6).c_str());
    ASSERT_NE(window, nullptr);
    std::string foreign = "x";
    COPYDATASTRUCT data{1, 1, foreign.data()};
    EXPECT_EQ(SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), FALSE);
    const TInstance second(name, [](const std::string&) {});
    ASSERT_TRUE(second.AnotherRuns());
    const std::string message = HandedFilesMessage(std::vector<std::filesystem::path>{L"C:\\a.dat"}, L"C:\\");
    EXPECT_TRUE(second.HandOver(message));
    MSG posted;
    while (PeekMessageW(&posted, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&posted);
    EXPECT_EQ(received, std::vector<std::string>{message});
}

} // namespace
