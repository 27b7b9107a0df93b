/*
 * Shows the cards a separate reader process finds in image files as rows of a list view, and
 * passes the user's edits and button clicks to the session. Files enter through ReadImages,
 * StartNext launches one run at a time, and TakeReader hands the run's output to the session,
 * which answers through the view methods that redraw rows, summary and progress. Session row
 * indices double as list item indices, so both must keep the same order. While a number is being
 * edited the list is frozen and marked stale, and it is rebuilt when the editor closes.
 */
#include "win32/ReadingWindow.h"

#include "app/Product.h"
#include "win32/Win32Text.h"
#include "win32/Win32Window.h"
#include "win32/WorkArea.h"

#include <shellapi.h>
#include <wincodec.h>

#include <algorithm>
#include <system_error>

namespace {

constexpr wchar_t ClassName[] = L"TavinkoReading";
constexpr UINT ReaderMessage = WM_APP + 1;  // the reader's process has something to take
constexpr UINT ActivateMessage = WM_APP + 2;
constexpr SIZE Preferred{900, 520};         // 96-dpi pixels
constexpr int Margin = 8;
constexpr int ButtonHeight = 25;
constexpr int SummaryHeight = 20;
constexpr int ProgressHeight = 16;
// The crops' cell: a normal crop fits its left half's height, a large one
// (a winner's, both ends of a card) the whole.
constexpr SIZE CropCell{300, 80};
constexpr COLORREF LookColour = RGB(255, 236, 179);
constexpr COLORREF CurrentLookColour = RGB(255, 200, 100);  // the user's row, to be looked at
constexpr COLORREF CurrentColour = RGB(204, 232, 255);      // the user's row

// Control ids run on from 10, so IdButton0 is 13. It must stay last, because the buttons take 13
// to 16 by their index.
enum : int { IdSummary = 10, IdCards, IdProgress, IdButton0 };
// The order is shared by Columns, the texts in RowChanged and the list's subitems. ColNumber must
// stay 0: a list view edits only the label of its first column.
enum TColumn : int { ColNumber, ColStatus, ColResult, ColImage, ColumnCount };

struct TColumnRow {
    const char* Caption;
    int Width;  // 96-dpi pixels
};
// At 96 dpi the number column starts at 370 pixels: 300 for the crop's cell and 70 for the digits
// beside it.
constexpr TColumnRow Columns[ColumnCount] = {
    // The least widths; the texts shown widen them.
    {"番号", CropCell.cx + 70}, {"状態", 90}, {"結果", 90}, {"画像", 120},
};

struct TButtonRow {
    const char* Name;
    const char* Caption;
    void (TReadingWindow::*Click)();
};
// The row order is that of the Buttons array. Build, SummaryChanged and ProgressChanged also use
// indices 0 and 3 directly, so a reordering has to reach them too.
constexpr TButtonRow ButtonTable[] = {
    {"BtnNext", "次の要確認へ(&N)", &TReadingWindow::BtnNextClick},
    {"BtnConfirm", "この番号で確定(&C)", &TReadingWindow::BtnConfirmClick},
    {"BtnRecord", "確認の記録に入れる(&R)", &TReadingWindow::BtnRecordClick},
    {"BtnCancel", "読み取りを中止(&S)", &TReadingWindow::BtnCancelClick},
};

// A list view shows one line a cell: the status's reason after it.
std::wstring OneLine(const std::string& cp932)
{
    // Each line break becomes one space, so "A\nB" is shown as "A B".
    std::wstring text = WideOfCp932(cp932);
    std::replace(text.begin(), text.end(), L'\n', L' ');
    return text;
}

// Lets unique_ptr release a COM interface, so that the early returns in CropBitmap drop what was
// created up to then.
template <typename T>
struct TComRelease {
    void operator()(T* p) const { p->Release(); }
};
template <typename T>
using TCom = std::unique_ptr<T, TComRelease<T>>;

// The image file scaled to fit `fit` (aspect kept), on a white cell of
// `cell`, as a 32-bit bitmap; none when it cannot be read.
HBITMAP CropBitmap(const std::filesystem::path& file, SIZE fit, SIZE cell)
{
    // WIC is reached through COM, so the calling thread must have COM started, as the window's
    // constructor does. A bitmap returned belongs to the caller, who deletes it.
    IWICImagingFactory* rawFactory = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&rawFactory))))
        return nullptr;
    TCom<IWICImagingFactory> factory(rawFactory);
    IWICBitmapDecoder* rawDecoder = nullptr;
    if (FAILED(factory->CreateDecoderFromFilename(file.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                  &rawDecoder)))
        return nullptr;
    TCom<IWICBitmapDecoder> decoder(rawDecoder);
    IWICBitmapFrameDecode* rawFrame = nullptr;
    if (FAILED(decoder->GetFrame(0, &rawFrame)))
        return nullptr;
    TCom<IWICBitmapFrameDecode> frame(rawFrame);
    UINT width = 0, height = 0;
    if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0)
        return nullptr;
    // The smaller ratio keeps the whole image inside `fit`. A 600x200 image in 300x80 gives
    // min(0.5, 0.4) = 0.4 and is shown as 240x80. Images smaller than `fit` are enlarged, since
    // the scale may exceed 1.
    const double scale = std::min(static_cast<double>(fit.cx) / width, static_cast<double>(fit.cy) / height);
    // Truncation could give a zero side for a very flat image: 3000x5 in 300x80 scales by 0.1 to
    // 300x0, and the height is raised to 1.
    const UINT shownWidth = std::max(1u, static_cast<UINT>(width * scale));
    const UINT shownHeight = std::max(1u, static_cast<UINT>(height * scale));
    IWICBitmapScaler* rawScaler = nullptr;
    if (FAILED(factory->CreateBitmapScaler(&rawScaler)))
        return nullptr;
    TCom<IWICBitmapScaler> scaler(rawScaler);
    if (FAILED(scaler->Initialize(frame.get(), shownWidth, shownHeight, WICBitmapInterpolationModeFant)))
        return nullptr;
    IWICFormatConverter* rawConverter = nullptr;
    if (FAILED(factory->CreateFormatConverter(&rawConverter)))
        return nullptr;
    TCom<IWICFormatConverter> converter(rawConverter);
    // The bitmap below has 32 bits a pixel, so whatever format the file has is converted to four
    // bytes a pixel before the copy.
    if (FAILED(converter->Initialize(scaler.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom)))
        return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = cell.cx;
    info.bmiHeader.biHeight = -cell.cy;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    auto* pixels = static_cast<std::uint32_t*>(bits);
    // The cell is filled with white first, because the copy covers only the crop's area and the
    // rest would stay black.
    std::fill(pixels, pixels + cell.cx * cell.cy, 0x00FFFFFFu);
    // Left in the cell, in the middle of its height.
    const UINT top = (static_cast<UINT>(cell.cy) - std::min<UINT>(shownHeight, cell.cy)) / 2;
    // The source area is clipped to the cell, so the copy cannot run past a row's end or below the
    // last row.
    const WICRect area{0, 0, static_cast<INT>(std::min<UINT>(shownWidth, cell.cx)),
                       static_cast<INT>(std::min<UINT>(shownHeight, cell.cy))};
    // The copy starts `top` rows down, so the buffer size passed is what remains from there. For a
    // 300x80 cell and a crop 40 high, top is 20 and 96000 - 24000 = 72000 bytes remain.
    if (FAILED(converter->CopyPixels(&area, static_cast<UINT>(cell.cx) * 4, static_cast<UINT>(cell.cx * cell.cy) * 4 - top * cell.cx * 4,
                                     reinterpret_cast<BYTE*>(pixels + top * cell.cx)))) {
        // The bitmap is a plain GDI handle that no wrapper owns, so this failure has to delete it
        // by hand.
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

// A folder of its own for the crops of the window's readings.
std::filesystem::path MakeCropFolder()
{
    wchar_t temp[MAX_PATH + 1]{};
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    const std::filesystem::path base = length ? std::filesystem::path(std::wstring(temp, length)) : std::filesystem::path();
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder =
            base / (L"tavinko-crops-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                    std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(attempt));
        // CreateDirectoryW fails for a name that exists, so a folder returned here is newly made.
        // The attempt number changes the name when the process id and tick count repeat.
        if (CreateDirectoryW(folder.c_str(), nullptr))
            return folder;
    }
    return base;
}

} // namespace

std::vector<std::filesystem::path> DroppedFiles(HDROP drop)
{
    std::vector<std::filesystem::path> files;
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The length reported leaves out the terminator, so one more character is allocated for
        // it. The second call returns the characters copied, and the resize cuts the terminator
        // off again.
        std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
        // Files only: a folder dropped is no image.
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (!name.empty() && attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            files.emplace_back(name);
    }
    // This frees the drop's memory, so the caller must not use the handle afterwards.
    DragFinish(drop);
    return files;
}

// The check holds for the moment of the call only. A reader that disappears later shows up as a
// failed start in StartNext.
std::optional<std::filesystem::path> CardReaderIn(const std::filesystem::path& programFolder)
{
    const std::filesystem::path reader = programFolder / L"tavinko-scan.exe";
    const DWORD attributes = GetFileAttributesW(reader.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return reader;
}

// Session receives this object as its view before Window and the controls are initialised, so it
// must not call the view while it is being constructed.
TReadingWindow::TReadingWindow(TPrompts& prompts, std::filesystem::path reader, TReadingSession::TTableInUse table,
                               TReadingSession::TRecordCard record, HWND owner)
    : Prompts(prompts), Reader(std::move(reader)), Session(*this, std::move(table), std::move(record)), Owner(owner)
{
    // The crops are decoded by WIC, a COM component.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE, for COM already started on this thread, also counts as success and needs its own
    // CoUninitialize. After a failure, such as a different threading model, the destructor must
    // not call it.
    ComStarted = SUCCEEDED(com);
    RegisterObjectClass(ClassName, &ObjectWindowProc<TReadingWindow>);
    // The window is created hidden and with no size. Build gives it its size once the controls
    // exist, and ShowWindowNow its place.
    Window = CreateWindowExW(0, ClassName, WideOfCp932(ReadingWindowTitle()).c_str(), WS_OVERLAPPEDWINDOW,
                             CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, owner, nullptr, GetModuleHandleW(nullptr), this);
    Build();
}

TReadingWindow::~TReadingWindow()
{
    Process.reset();  // the reader ends with the window
    DestroyObjectWindow(Window);
    // The font goes after the window, because the controls draw with it until they are destroyed.
    if (Font)
        DeleteObject(Font);
    if (Crops)
        ImageList_Destroy(Crops);
    if (!CropFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(CropFolder, ignored);
    }
    if (ComStarted)
        CoUninitialize();
}

// Runs once, from the constructor. The children are created without a size and Layout places them.
// Their creation order is also the Tab order: the list, then the buttons from left to right.
void TReadingWindow::Build()
{
    const TScale scale{WindowDpi(Window)};
    // The font must exist before the first child, as the lambda below sends it to each control it
    // creates.
    Font = MakeFont(scale, 12, L"MS UI Gothic");
    const auto instance = GetModuleHandleW(nullptr);
    auto child = [&](int id, const wchar_t* kind, const std::wstring& text, DWORD style, DWORD extended = 0) {
        HWND control = CreateWindowExW(extended, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                       Window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
        return control;
    };
    LabSummary = child(IdSummary, L"STATIC", L"", SS_LEFT | SS_NOPREFIX);
    Cards = child(IdCards, WC_LISTVIEWW, L"",
                  WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_EDITLABELS, WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(Cards, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_GRIDLINES);
    // A report view makes its rows at least as high as its small images, so this cell size also
    // sets the row height. The list starts with room for 8 images and grows by 8.
    Crops = ImageList_Create(scale(CropCell.cx), scale(CropCell.cy), ILC_COLOR32, 8, 8);
    ListView_SetImageList(Cards, Crops, LVSIL_SMALL);
    for (int c = 0; c < ColumnCount; ++c) {
        const std::wstring caption = WideOfUtf8(Columns[c].Caption);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(caption.c_str());
        column.cx = scale(Columns[c].Width);
        ListView_InsertColumn(Cards, c, &column);
    }
    Progress = child(IdProgress, PROGRESS_CLASSW, L"", 0);
    ShowWindow(Progress, SW_HIDE);
    for (std::size_t i = 0; i < Buttons.size(); ++i)
        Buttons[i] = child(IdButton0 + static_cast<int>(i), L"BUTTON", WideOfUtf8(ButtonTable[i].Caption),
                           WS_TABSTOP | BS_PUSHBUTTON);
    // BtnCancel stays disabled until ProgressChanged reports a running reading.
    EnableWindow(Buttons[3], FALSE);
    DragAcceptFiles(Window, TRUE);
    // Changing the size sends WM_SIZE, which runs Layout. This has to come before FitWidth, which
    // measures the list as laid out.
    SetWindowPos(Window, nullptr, 0, 0, scale(Preferred.cx), scale(Preferred.cy),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The status column is widened for these texts in advance, so that it need not jump when the
    // first such row arrives.
    for (const TCardStatus status : {TCardStatus::Read, TCardStatus::Check, TCardStatus::NotFound})
        FitColumn(ColStatus, WideOfCp932(CardStatusText(status, false)));
    FitWidth();
    SummaryChanged();
}

// The heights of the summary, progress bar and buttons are fixed, and the list takes what remains.
// It runs on each WM_SIZE once the list exists.
void TReadingWindow::Layout()
{
    const TScale scale{WindowDpi(Window)};
    RECT client{};
    GetClientRect(Window, &client);
    const int width = client.right - 2 * scale(Margin);
    int top = scale(Margin);
    MoveWindow(LabSummary, scale(Margin), top, width, scale(SummaryHeight), TRUE);
    top += scale(SummaryHeight);
    // At 96 dpi this is 16 + 25 + 24 = 65. In a client area 480 high the list gets 480 - 28 - 65 =
    // 387, and of the three margins one is split around the progress bar and two stay below the
    // buttons.
    const int bottom = scale(ProgressHeight) + scale(ButtonHeight) + 3 * scale(Margin);
    // In a very low window the list keeps 60 scaled pixels, and the controls under it run off the
    // bottom edge instead.
    const int listHeight = std::max<int>(scale(60), client.bottom - top - bottom);
    MoveWindow(Cards, scale(Margin), top, width, listHeight, TRUE);
    top += listHeight + scale(Margin) / 2;
    MoveWindow(Progress, scale(Margin), top, width, scale(ProgressHeight), TRUE);
    top += scale(ProgressHeight) + scale(Margin) / 2;
    int left = scale(Margin);
    for (HWND button : Buttons) {
        // A button is as wide as its caption needs, but at least 75 scaled pixels, so longer
        // captions need no change here.
        const int buttonWidth = std::max<int>(scale(75), TextWidth(button, WindowText(button), Font) + scale(16));
        MoveWindow(button, left, top, buttonWidth, scale(ButtonHeight), TRUE);
        left += buttonWidth + scale(4);
    }
}

HWND TReadingWindow::Control(std::string_view name) const
{
    const std::pair<std::string_view, HWND> named[] = {
        {"LabSummary", LabSummary}, {"Cards", Cards},          {"Progress", Progress},     {"BtnNext", Buttons[0]},
        {"BtnConfirm", Buttons[1]}, {"BtnRecord", Buttons[2]}, {"BtnCancel", Buttons[3]},
    };
    // Names are matched exactly, case included, and an unknown one gives null.
    for (const auto& [controlName, control] : named)
        if (controlName == name)
            return control;
    return nullptr;
}

void TReadingWindow::ShowWindowNow()
{
    // Only the first showing centres the window and cuts it to the work area. Later ones leave it
    // where the user moved it.
    if (!Placed) {
        Placed = true;
        RECT own{};
        GetWindowRect(Window, &own);
        const TRect area = WorkArea();
        const int width = std::min<int>(own.right - own.left, area.Right - area.Left);
        const int height = std::min<int>(own.bottom - own.top, area.Bottom - area.Top);
        const TPoint at = CentreInWorkArea(width, height, area);
        SetWindowPos(Window, nullptr, at.X, at.Y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (IsIconic(Window))
        ShowWindow(Window, SW_RESTORE);
    ShowWindow(Window, SW_SHOW);
    // Active once the file dialog's owner has taken the focus back, which
    // comes after the dialog has gone.
    PostMessageW(Window, ActivateMessage, 0, 0);
}

void TReadingWindow::ReadImages(const std::vector<std::filesystem::path>& files)
{
    if (files.empty())
        return;
    std::vector<std::string> paths;
    for (const std::filesystem::path& file : files)
        paths.push_back(Utf8OfWide(file.wstring()));
    // Files are queued in any case, but a run starts only when none is going. Otherwise TakeReader
    // starts the next when the present run ends.
    Session.Queue(paths);
    if (!Process)
        StartNext();
}

// To be called only while Process is null, since a successful start replaces it. It returns with a
// run going or with nothing left to read.
void TReadingWindow::StartNext()
{
    if (CropFolder.empty())
        CropFolder = MakeCropFolder();
    // A run that cannot start ends at once, and the next is tried.
    while (const std::optional<TReaderRun> run = Session.NextRun(Utf8OfWide(CropFolder.wstring()))) {
        std::vector<std::wstring> arguments;
        for (const std::string& argument : run->Arguments)
            arguments.push_back(WideOfUtf8(argument));
        // The new process moves into Process only after it has started. When it fails to start,
        // Process stays null, the session is told, and the loop asks for the next run.
        auto process = std::make_unique<TReaderProcess>(Window, ReaderMessage);
        if (process->Start(Reader, arguments)) {
            Process = std::move(process);
            return;
        }
        Session.RunEnded(TReaderEnd::NotStarted, 0);
    }
}

// Answers ReaderMessage: takes what the process has gathered so far, which may be part of a run or
// its end.
void TReadingWindow::TakeReader()
{
    // The message may find no run left, and then there is nothing to take.
    if (!Process)
        return;
    TReaderProcess::TTaken taken = Process->Take();
    // Errors and output reach the session before RunEnded, so it has the run's last text when it
    // closes the run.
    Session.TakeErrors(taken.Errors);
    Session.TakeOutput(taken.Output);
    if (!taken.Ended)
        return;
    // `taken` holds the exit code, so the process object can go now. Process has to be null before
    // StartNext below.
    Process.reset();
    // An exception's status (0xC0000005 and its kin) is a crash.
    Session.RunEnded(taken.ExitCode >= 0xC0000000u ? TReaderEnd::Crashed : TReaderEnd::Exited,
                     static_cast<int>(taken.ExitCode));
    StartNext();
}

int TReadingWindow::CropImage(std::size_t row, const TShownCard& shown)
{
    if (shown.Crop.empty())
        return I_IMAGENONE;
    // Keyed by arrival, because a card's row can shift when others are inserted. The scale is part
    // of the key, as a card may be shown first with a normal crop and later with a large one.
    const std::pair<std::size_t, int> key{Session.Cards().Rows()[row].Arrival, shown.CropScale};
    if (const auto known = CropImages.find(key); known != CropImages.end())
        return known->second;
    const TScale scale{WindowDpi(Window)};
    const SIZE cell{scale(CropCell.cx), scale(CropCell.cy)};
    // A normal crop half the cell's height, as wide as its shape makes it.
    const SIZE fit = shown.CropScale > 1 ? cell : SIZE{cell.cx, cell.cy / 2};
    HBITMAP bitmap = CropBitmap(std::filesystem::path(WideOfUtf8(shown.Crop)), fit, cell);
    if (!bitmap)
        return I_IMAGENONE;
    const int image = ImageList_Add(Crops, bitmap, nullptr);
    // ImageList_Add copies the pixels, so the bitmap is deleted whether or not the add succeeded.
    // A failure is not remembered, and the next RowChanged tries again.
    DeleteObject(bitmap);
    if (image >= 0)
        CropImages[key] = image;
    return image >= 0 ? image : I_IMAGENONE;
}

void TReadingWindow::RowAdded(std::size_t row)
{
    // Inserting an item now could move the editor off its card. The row is only marked as owed,
    // and Rebuild adds it once the editor closes.
    if (EditedArrival) {
        Stale = true;
        return;
    }
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(row);
    item.pszText = const_cast<wchar_t*>(L"");
    // An empty item is inserted first to make the place, and RowChanged then fills it from the
    // session, which must already hold the row.
    ListView_InsertItem(Cards, &item);
    RowChanged(row);
}

void TReadingWindow::RowChanged(std::size_t row)
{
    if (EditedArrival) {
        Stale = true;
        return;
    }
    const TShownCard shown = Session.ShownRow(row);
    // These strings must outlive the calls below, since the list is handed bare pointers into
    // them.
    const std::wstring texts[ColumnCount] = {WideOfCp932(shown.Number), OneLine(shown.Status), OneLine(shown.Result),
                                             WideOfUtf8(shown.Image)};
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = static_cast<int>(row);
    item.pszText = const_cast<wchar_t*>(texts[ColNumber].c_str());
    item.iImage = CropImage(row, shown);
    ListView_SetItem(Cards, &item);
    bool wider = false;
    for (int c = ColStatus; c < ColumnCount; ++c) {
        ListView_SetItemText(Cards, static_cast<int>(row), c, const_cast<wchar_t*>(texts[c].c_str()));
        // FitColumn stands before the || so that it runs for each column. The other way round, the
        // first widened column would stop the rest from being fitted.
        wider = FitColumn(c, texts[c]) || wider;
    }
    // Its colours may change with the same texts (recorded: grey).
    ListView_RedrawItems(Cards, static_cast<int>(row), static_cast<int>(row));
    if (wider)
        FitWidth();
}

// Columns only grow. At 96 dpi a text 100 pixels wide needs 116, so a column of 90 is widened,
// while one of 120 is left alone and false is returned.
bool TReadingWindow::FitColumn(int column, const std::wstring& text)
{
    // The text whole, with the cell's own padding either side.
    const int need = ListView_GetStringWidth(Cards, text.c_str()) + TScale{WindowDpi(Window)}(16);
    if (need <= ListView_GetColumnWidth(Cards, column))
        return false;
    ListView_SetColumnWidth(Cards, column, need);
    return true;
}

void TReadingWindow::FitWidth()
{
    std::vector<int> widths;
    for (int c = 0; c < ColumnCount; ++c)
        widths.push_back(ListView_GetColumnWidth(Cards, c));
    RECT outer{}, list{}, inner{};
    GetWindowRect(Window, &outer);
    GetWindowRect(Cards, &list);
    GetClientRect(Cards, &inner);
    // The frame, the margins, the list's borders and a scroll bar around the columns.
    const int chrome = (outer.right - outer.left) - (inner.right - inner.left) + GetSystemMetrics(SM_CXVSCROLL);
    const int summary = TextWidth(LabSummary, WideOfCp932(LongestSummaryText()), Font);
    const TRect area = WorkArea();
    const int wanted = ReadingWindowWidth(widths, summary, chrome, area.Right - area.Left);
    // The window is only ever widened here, so a width the user has enlarged is kept.
    if (wanted > outer.right - outer.left)
        SetWindowPos(Window, nullptr, 0, 0, wanted, outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Fills the list again from the session. EditedArrival must be empty by now, or RowAdded would add
// nothing and set Stale again.
void TReadingWindow::Rebuild()
{
    Stale = false;
    ListView_DeleteAllItems(Cards);
    for (std::size_t row = 0; row < Session.Cards().Rows().size(); ++row)
        RowAdded(row);
    // Deleting the items lost the list's focused row, so it is put back from the session.
    if (const std::optional<std::size_t> user = Session.Cards().UserRow())
        ListView_SetItemState(Cards, static_cast<int>(*user), LVIS_FOCUSED, LVIS_FOCUSED);
}

void TReadingWindow::SummaryChanged()
{
    SetWindowTextIfChanged(LabSummary, WideOfCp932(Session.Summary()));
    EnableWindow(Buttons[0], Session.AnyToLook());
}

void TReadingWindow::ProgressChanged(bool running, std::size_t done, std::size_t total)
{
    // The range is set before the position, because a progress bar limits the position to its
    // present range.
    SendMessageW(Progress, PBM_SETRANGE32, 0, static_cast<LPARAM>(total));
    SendMessageW(Progress, PBM_SETPOS, static_cast<WPARAM>(done), 0);
    ShowWindow(Progress, running ? SW_SHOWNA : SW_HIDE);
    EnableWindow(Buttons[3], running);
}

void TReadingWindow::FocusRow(std::size_t row)
{
    // Taking the keyboard focus to the list would close the editor and end the user's typing.
    if (EditedArrival)
        return;
    const int item = static_cast<int>(row);
    ListView_SetItemState(Cards, item, LVIS_FOCUSED, LVIS_FOCUSED);
    ListView_EnsureVisible(Cards, item, FALSE);
    SetFocus(Cards);
}

void TReadingWindow::Beep()
{
    Prompts.Beep(TCheckSound::NoMatch);
}

void TReadingWindow::Warn(const std::string& text)
{
    Prompts.Warn(text, TBoxScope::Window);
}

void TReadingWindow::Inform(const std::string& text)
{
    Prompts.Inform(text, TBoxScope::Window);
}

bool TReadingWindow::Ask(const std::string& text, bool yesByDefault)
{
    // Any answer other than Yes counts as a refusal.
    return Prompts.Ask({text, TQuestionKind::YesNo, yesByDefault ? TAnswer::Yes : TAnswer::No}) == TAnswer::Yes;
}

void TReadingWindow::BtnNextClick()
{
    Session.Next();
}

void TReadingWindow::BtnConfirmClick()
{
    Session.Confirm();
}

void TReadingWindow::BtnRecordClick()
{
    Session.Record();
}

void TReadingWindow::BtnCancelClick()
{
    // The session decides first whether the reading is to be cancelled. Process is kept after
    // Stop, and TakeReader clears it when the end is reported.
    if (Session.Cancel() && Process)
        Process->Stop();
}

// Meant for the message loop before it dispatches. On false the caller must translate and dispatch
// the message as usual.
bool TReadingWindow::TranslateKeys(MSG& message)
{
    if (!IsWindow(Window) || (message.hwnd != Window && !IsChild(Window, message.hwnd)))
        return false;
    // The number's editor takes its own keys: Enter ends the editing only.
    HWND editor = ListView_GetEditControl(Cards);
    if (editor && message.hwnd == editor)
        return false;
    // Enter is taken before IsDialogMessageW, which would treat it as a press of the default
    // button.
    if (message.hwnd == Cards && message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        BtnConfirmClick();
        return true;
    }
    if (message.hwnd == Cards && message.message == WM_CHAR && message.wParam >= L'0' && message.wParam <= L'9') {
        // A digit typed on a row starts its number anew.
        const int row = ListView_GetNextItem(Cards, -1, LVNI_FOCUSED);
        // For a recorded card LVN_BEGINLABELEDIT refuses the editor, ListView_EditLabel returns
        // null, and the digit goes on to IsDialogMessageW.
        if (row >= 0)
            if (HWND edit = ListView_EditLabel(Cards, row)) {
                const wchar_t typed[] = {static_cast<wchar_t>(message.wParam), L'\0'};
                SetWindowTextW(edit, typed);
                // The caret goes behind the digit with nothing selected, so typing 7 and then 2
                // gives 72.
                SendMessageW(edit, EM_SETSEL, 1, 1);
                return true;
            }
    }
    return IsDialogMessageW(Window, &message) != FALSE;
}

// The meaning of the result depends on the notification: TRUE refuses an edit, while custom
// drawing returns CDRF flags.
LRESULT TReadingWindow::ListNotify(NMHDR& header)
{
    switch (header.code) {
    case LVN_ITEMCHANGED: {
        const auto& change = reinterpret_cast<NMLISTVIEW&>(header);
        // A selection is removed as soon as it appears. That sends this notification again, but
        // without LVIS_SELECTED in the new state, so it does not repeat.
        if ((change.uChanged & LVIF_STATE) && (change.uNewState & LVIS_SELECTED) && change.iItem >= 0)
            ListView_SetItemState(Cards, change.iItem, 0, LVIS_SELECTED);
        if ((change.uChanged & LVIF_STATE) && ((change.uNewState ^ change.uOldState) & LVIS_FOCUSED) && change.iItem >= 0)
            ListView_RedrawItems(Cards, change.iItem, change.iItem);  // its colour follows
        if ((change.uChanged & LVIF_STATE) && ((change.uNewState ^ change.uOldState) & LVIS_FOCUSED) && !EditedArrival) {
            // Moving the focus reports both the row that loses it and the row that gains it, so
            // the list itself is asked which one has it now. With none, the session's user row is
            // cleared.
            const int focused = ListView_GetNextItem(Cards, -1, LVNI_FOCUSED);
            Session.SetUserRow(focused >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(focused)) : std::nullopt);
        }
        return 0;
    }
    case LVN_BEGINLABELEDITW: {
        const auto& edit = reinterpret_cast<NMLVDISPINFOW&>(header);
        const auto row = static_cast<std::size_t>(edit.item.iItem);
        if (row >= Session.Cards().Rows().size() || Session.Cards().Rows()[row].Recorded)
            return TRUE;  // a recorded card's number is the record's
        Session.SetUserRow(row);
        // From here until the editor closes, RowAdded and RowChanged only set Stale and FocusRow
        // does nothing. The arrival is kept instead of the row, which may shift meanwhile.
        EditedArrival = Session.Cards().Rows()[row].Arrival;
        return FALSE;
    }
    case LVN_ENDLABELEDITW: {
        const auto& edit = reinterpret_cast<NMLVDISPINFOW&>(header);
        // Cleared before anything else, so that Rebuild and the changes NumberTyped brings are
        // drawn at once.
        const std::optional<std::size_t> arrival = std::exchange(EditedArrival, std::nullopt);
        // The card edited, wherever the rows that came meanwhile put it.
        const auto& rows = Session.Cards().Rows();
        const auto card = std::find_if(rows.begin(), rows.end(), [&](const TCardRow& r) { return arrival && r.Arrival == *arrival; });
        // The list is brought level with the session before the number is passed on, so that row
        // indices reported from then on meet the right items.
        if (Stale)
            Rebuild();
        // The text is null when the editing was cancelled, and the card then keeps its number.
        if (edit.item.pszText && card != rows.end())
            Session.NumberTyped(static_cast<std::size_t>(card - rows.begin()), Utf8OfWide(edit.item.pszText));
        return FALSE;  // the row shows what the session made of it
    }
    case NM_DBLCLK: {
        // The index is -1 for a double click outside the rows.
        const int row = reinterpret_cast<NMITEMACTIVATE&>(header).iItem;
        if (row >= 0)
            ListView_EditLabel(Cards, row);
        return 0;
    }
    case NM_CUSTOMDRAW: {
        auto& draw = reinterpret_cast<NMLVCUSTOMDRAW&>(header);
        // Without this answer the list would not ask about single items, and the colours below
        // would never be set.
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW;
        if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            const std::size_t row = draw.nmcd.dwItemSpec;
            if (row < Session.Cards().Rows().size()) {
                const TCardRow& card = Session.Cards().Rows()[row];
                // The user's row in a colour of its own (rows are never
                // selected: the system's highlight tints the crop and hides its digits).
                const bool current = ListView_GetNextItem(Cards, -1, LVNI_FOCUSED) == static_cast<int>(row);
                // The need to look comes before the current row, which only picks the stronger
                // shade. A row that is neither keeps the list's own background.
                if (Session.Cards().NeedsLook(row))
                    draw.clrTextBk = current ? CurrentLookColour : LookColour;
                else if (current)
                    draw.clrTextBk = CurrentColour;
                draw.clrText = card.Recorded ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0);
            }
        }
        return CDRF_DODEFAULT;
    }
    default:
        return 0;
    }
}

LRESULT TReadingWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // WM_SIZE can arrive while the window is being created, before there are controls to
        // place.
        if (Cards)
            Layout();
        return 0;
    case ReaderMessage:
        TakeReader();
        return 0;
    case ActivateMessage:
        SetForegroundWindow(Window);
        SetActiveWindow(Window);
        // The keys go to the cards: Enter confirms, digits correct.
        SetFocus(Cards);
        return 0;
    case WM_DROPFILES:
        ReadImages(DroppedFiles(reinterpret_cast<HDROP>(wParam)));
        return 0;
    case WM_COMMAND: {
        // Turns the control id into a table index: 16 gives 3, BtnCancel. IsDialogMessageW sends
        // ids 1 and 2 for Enter and Esc, which come out negative and are ignored.
        const int button = LOWORD(wParam) - IdButton0;
        if (button >= 0 && button < static_cast<int>(Buttons.size()) && HIWORD(wParam) == BN_CLICKED)
            (this->*ButtonTable[button].Click)();
        return 0;
    }
    case WM_NOTIFY: {
        auto& header = *reinterpret_cast<NMHDR*>(lParam);
        if (header.hwndFrom == Cards)
            return ListNotify(header);
        break;
    }
    case WM_HELP:
        Prompts.Inform(ReadingWindowUsageText(), TBoxScope::Window);
        return TRUE;
    // The message is not passed on to DefWindowProcW, which would destroy the window. Hiding it
    // keeps the handle and the rows valid until the destructor runs.
    case WM_CLOSE:
        // A reading stops with the window; what was read stays for its next showing.
        if (!Session.MayClose())
            return 0;
        BtnCancelClick();
        ShowWindow(Window, SW_HIDE);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(Window, message, wParam, lParam);
}
