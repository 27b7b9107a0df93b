/*
 * Shows the application's messages, questions, number entry and file choices through Win32
 * dialogs, turning UTF-8 or CP932 texts into wide ones just before each call. The methods of
 * TWin32Prompts share one window handle, Owner, which may still be null; a box asked for in window
 * scope then becomes the application's. The single-file choices end in RunFileDialog, which needs
 * its filter as NUL-separated pairs. TOwnedPrompts wraps another prompts object and swaps that
 * handle for the length of one call, so that a different window owns the box.
 */
#include "win32/Win32Prompts.h"

#include "win32/NumberDialog.h"

#include "app/CardReading.h"
#include "app/HelpTexts.h"
#include "app/MainTexts.h"
#include "app/Product.h"
#include "app/RecordCommands.h"
#include "app/HostSeam.h"
#include "win32/Win32Text.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <array>
#include <cwchar>
#include <vector>

namespace {

std::wstring Title()
{
    return WideOfUtf8(ProductNameUtf8);
}


} // namespace

void TWin32Prompts::Box(const std::string& text, TBoxScope scope, UINT icon) const
{
    // Without an owner it is the application's box: every window of the
    // program waits for it.
    const bool window = scope == TBoxScope::Window && Owner;
    // MB_TASKMODAL is for the null owner: it disables the thread's top-level windows, which a
    // plain ownerless box would leave usable.
    MessageBoxW(window ? Owner : nullptr, WideOfUtf8(text).c_str(), Title().c_str(),
                icon | MB_OK | (window ? 0 : MB_TASKMODAL));
}

void TWin32Prompts::Inform(const std::string& text, TBoxScope scope)
{
    Box(text, scope, MB_ICONINFORMATION);
}

void TWin32Prompts::Warn(const std::string& text, TBoxScope scope)
{
    Box(text, scope, MB_ICONWARNING);
}

// Takes no scope: an error is the application's box even while Owner is set.
void TWin32Prompts::ShowError(const std::string& text)
{
    Box(ExceptionDisplayText(text), TBoxScope::Application, MB_ICONERROR);
}

// A yes/no question is a message box and follows the scope; the other kinds get a task dialog,
// which takes Owner whatever the scope says.
TAnswer TWin32Prompts::Ask(const TQuestion& question)
{
    const std::wstring text = WideOfUtf8(question.Text);
    const std::wstring title = Title();
    const bool window = question.Scope == TBoxScope::Window && Owner;
    if (question.Kind == TQuestionKind::YesNo) {
        // Whatever default is not Yes, Cancel included, puts the focus on the second button, No.
        const UINT defaultButton = question.Default == TAnswer::Yes ? MB_DEFBUTTON1 : MB_DEFBUTTON2;
        const int answer = MessageBoxW(window ? Owner : nullptr, text.c_str(), title.c_str(),
                                       MB_YESNO | MB_ICONQUESTION | defaultButton | (window ? 0 : MB_TASKMODAL));
        // A box that could not be shown returns 0, which counts as No here.
        return answer == IDYES ? TAnswer::Yes : TAnswer::No;
    }
    // A question of three answers has the layer's captions, which a message box cannot show.
    const auto& captions = QuestionButtons(question.Kind);
    // The button array below holds bare pointers into these strings, so they must live until the
    // dialog returns.
    const std::array<std::wstring, 3> shown{WideOfUtf8(captions[0]), WideOfUtf8(captions[1]),
                                            WideOfUtf8(captions[2])};
    // The standard ids are reused because Esc and the close box report IDCANCEL, which then means
    // the same as the third button.
    const std::array<TASKDIALOG_BUTTON, 3> buttons{{
        {IDYES, shown[0].c_str()}, {IDNO, shown[1].c_str()}, {IDCANCEL, shown[2].c_str()}}};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = Owner;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = TD_WARNING_ICON;
    config.pszContent = text.c_str();
    config.cButtons = static_cast<UINT>(buttons.size());
    config.pButtons = buttons.data();
    config.nDefaultButton = question.Default == TAnswer::Yes ? IDYES : question.Default == TAnswer::No ? IDNO : IDCANCEL;
    // Starts as Cancel, and a dialog that fails to open is Cancel too, so a failure is never taken
    // for a Yes or a No.
    int answer = IDCANCEL;
    if (FAILED(TaskDialogIndirect(&config, &answer, nullptr, nullptr)))
        return TAnswer::Cancel;
    return answer == IDYES ? TAnswer::Yes : answer == IDNO ? TAnswer::No : TAnswer::Cancel;
}

namespace {

// A common file dialog with one filter entry ("description\0pattern\0").
std::optional<std::filesystem::path> RunFileDialog(HWND owner, bool open, const std::wstring& filter,
                                                   const wchar_t* suffix, const std::filesystem::path& startName)
{
    // Room for the longest path Windows takes.
    std::vector<wchar_t> file(32768, L'\0');
    std::wstring folder;
    if (!startName.empty() && !startName.has_filename()) {
        folder = startName.wstring();
    } else if (!startName.empty()) {
        folder = startName.parent_path().wstring();
        const std::wstring name = startName.filename().wstring();
        // Copies at most one character less than the buffer holds, so the last zero stays as the
        // terminator.
        name.copy(file.data(), std::min(name.size(), file.size() - 1));
    }
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    // The extension is added when the user types a name without one; null adds nothing.
    dialog.lpstrDefExt = suffix;
    // OFN_NOCHANGEDIR asks the dialog to put back the process's current directory after browsing,
    // since relative paths depend on it.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    bool chosen = false;
    if (open) {
        dialog.Flags |= OFN_FILEMUSTEXIST;
        chosen = GetOpenFileNameW(&dialog) != FALSE;
    } else {
        dialog.Flags |= OFN_OVERWRITEPROMPT;
        chosen = GetSaveFileNameW(&dialog) != FALSE;
    }
    // A cancelled dialog and one that failed look the same to the caller: no path.
    if (!chosen)
        return std::nullopt;
    return std::filesystem::path(file.data());
}

} // namespace

std::optional<int> TWin32Prompts::AskNumber(const std::string& text, int least, int most)
{
    TNumberDialog dialog(Owner, text, least, most);
    return dialog.ShowModal();
}

// The two record formats are saved and the import is opened, each with its own filter. The
// remaining kinds share the code after the switch, where only Open opens a file and Save and
// Calendar save one.
std::optional<std::filesystem::path> TWin32Prompts::ChooseFile(TFileDialogKind kind,
                                                               const std::filesystem::path& startName)
{
    switch (kind) {
    case TFileDialogKind::RecordCsv:
    case TFileDialogKind::RecordXlsx: {
        const TRecordFormat format = RecordFormatOfDialog(kind);
        const std::wstring suffix = WideOfCp932(RecordFileSuffix(format));
        // With the suffix csv this gives the description, a NUL, *.csv and a NUL; the terminator
        // that c_str() adds is the second NUL that ends the list. Each L'\0' is added as a
        // character, because a literal would stop at its first NUL.
        const std::wstring filter = WideOfCp932(RecordFileFilter(format)) + L'\0' + L"*." + suffix + L'\0';
        return RunFileDialog(Owner, false, filter, suffix.c_str(), startName);
    }
    case TFileDialogKind::RecordImport: {
        // Two patterns stand in one entry, split by a semicolon, so no single default extension is
        // passed on.
        const std::wstring filter = WideOfCp932(RecordImportFilter()) + L'\0' + L"*.csv;*.xlsx" + L'\0';
        return RunFileDialog(Owner, true, filter, nullptr, startName);
    }
    case TFileDialogKind::Open:
    case TFileDialogKind::Save:
    case TFileDialogKind::Calendar:
        break;
    }
    // One entry: the pair of texts, each ended by a NUL, then the empty one.
    const TFileFilter& files = kind == TFileDialogKind::Calendar ? CalendarFileFilter() : DatFileFilter();
    const std::wstring filter = WideOfUtf8(files.Description) + L'\0' + WideOfUtf8(files.Pattern) + L'\0';
    // The temporary wide suffix lives until the whole call has returned, so its pointer stays
    // valid while the dialog is open.
    return RunFileDialog(Owner, kind == TFileDialogKind::Open, filter, WideOfUtf8(files.Suffix).c_str(), startName);
}

// The formats WIC decodes on every Windows; a PDF is no image here.
constexpr const wchar_t* ImageFilesPattern = L"*.png;*.jpg;*.jpeg;*.tif;*.tiff;*.bmp;*.gif";

std::vector<std::filesystem::path> ChooseImageFiles(HWND owner)
{
    // Pairs of texts, each ended by a NUL, then the empty one.
    std::wstring filter;
    for (const std::wstring& part : {WideOfCp932(ImageFilesFilterName()), std::wstring(ImageFilesPattern),
                                     WideOfCp932(AllFilesFilterName()), std::wstring(L"*.*")})
        filter += part + L'\0';
    // All the chosen names share this one buffer. If they do not fit, the call fails and the
    // result is empty, as after a cancel.
    std::vector<wchar_t> names(256 * 1024, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = names.data();
    dialog.nMaxFile = static_cast<DWORD>(names.size());
    const std::wstring title = WideOfCp932(ReadingWindowTitle());
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING |
                   OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog))
        return {};
    // One file: its whole path. Several: the folder, then each name, each
    // ended by a NUL, and an empty one at the end.
    const std::wstring first(names.data());
    std::vector<std::filesystem::path> files;
    // C:\scan, a.png and b.png, each ended by a NUL, become C:\scan\a.png and C:\scan\b.png. For a
    // single file the character after its NUL is still zero from the filling, so the loop does not
    // run and the whole path is added below.
    for (const wchar_t* name = names.data() + first.size() + 1; *name; name += std::wcslen(name) + 1)
        files.push_back(std::filesystem::path(first) / name);
    if (files.empty())
        files.emplace_back(first);
    return files;
}

// Plays a sound of the user's sound scheme and does not wait for its end; whatever is not a match
// gets the default sound.
void TWin32Prompts::Beep(TCheckSound sound)
{
    MessageBeep(sound == TCheckSound::Match ? MB_ICONINFORMATION : MB_OK);
}

bool TWin32Prompts::OpenDocument(const std::filesystem::path& file)
{
    // The default action of the file's type, as the shell's "open" would.
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(Owner, nullptr, file.wstring().c_str(), nullptr, nullptr, SW_SHOW));
    // The returned handle is only a number: above 32 the document was started, up to 32 it is an
    // error code.
    if (result > 32)
        return true;
    // The message is built in CP932, so the path goes down to CP932 and the finished text back to
    // UTF-8; characters of the path without a CP932 form are shown replaced.
    Warn(Utf8OfCp932(ReadmeNotOpenedText(Cp932OfWideLossy(file.wstring()), {})), TBoxScope::Application);
    return false;
}

void TWin32Prompts::OpenWebAddress(const std::string& address)
{
    // Its result is not looked at: a browser that cannot start says nothing.
    ShellExecuteW(Owner, nullptr, WideOfUtf8(address).c_str(), nullptr, nullptr, SW_SHOW);
}

// Runs one call with the inner prompts' owner swapped. It must stand before its callers, as its
// return type is deduced from this body.
template <typename TCall>
auto TOwnedPrompts::Owned(TCall call)
{
    // Null for other prompts than the Win32 ones; the call then runs with nothing swapped or
    // restored.
    auto* win32 = dynamic_cast<TWin32Prompts*>(&Inner);
    const HWND before = win32 ? win32->OwnerWindow() : nullptr;
    // While this window does not exist yet, the inner prompts keep the owner they have.
    if (win32 && Owner)
        win32->SetOwner(Owner);
    // The destructor puts the former owner back after the result is made, and also when the call
    // throws. Nested calls therefore unwind to the owner each of them found.
    struct TRestore {
        TWin32Prompts* Prompts;
        HWND Owner;
        ~TRestore()
        {
            if (Prompts)
                Prompts->SetOwner(Owner);
        }
    } restore{win32, before};
    return call();
}

void TOwnedPrompts::Inform(const std::string& text, TBoxScope scope)
{
    Owned([&] { Inner.Inform(text, scope); });
}

void TOwnedPrompts::Warn(const std::string& text, TBoxScope scope)
{
    Owned([&] { Inner.Warn(text, scope); });
}

void TOwnedPrompts::ShowError(const std::string& text)
{
    Owned([&] { Inner.ShowError(text); });
}

TAnswer TOwnedPrompts::Ask(const TQuestion& question)
{
    return Owned([&] { return Inner.Ask(question); });
}

std::optional<int> TOwnedPrompts::AskNumber(const std::string& text, int least, int most)
{
    return Owned([&] { return Inner.AskNumber(text, least, most); });
}

std::optional<std::filesystem::path> TOwnedPrompts::ChooseFile(TFileDialogKind kind,
                                                               const std::filesystem::path& startName)
{
    return Owned([&] { return Inner.ChooseFile(kind, startName); });
}

// A sound has no owner window, so nothing is swapped.
void TOwnedPrompts::Beep(TCheckSound sound)
{
    Inner.Beep(sound);
}

bool TOwnedPrompts::OpenDocument(const std::filesystem::path& file)
{
    return Owned([&] { return Inner.OpenDocument(file); });
}

void TOwnedPrompts::OpenWebAddress(const std::string& address)
{
    Owned([&] { Inner.OpenWebAddress(address); });
}
