#include "win32/PrizeGrid.h"

#include "win32/Controls.h"
#include "app/PrizeGridLayout.h"
#include "app/ShownTable.h"
#include "win32/Win32Text.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// A label's height in the layout.
constexpr int LabelHeight = 12;

std::wstring LabelCaption(const TPrizeRow& row)
{
    return WideOfCp932(PrizeLabelText(row));
}

// The width of a caption in a font, in 96-dpi pixels.
int CaptionWidth(HDC dc, const std::wstring& caption, const TScale& scale)
{
    SIZE size{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    // Back to 96 dpi, the unit of the layout: 150 pixels at 144 dpi give 100.
    return MulDiv(size.cx, 96, static_cast<int>(scale.Dpi));
}

// A face of `font` narrowed so that `caption` takes at most `room` pixels;
// none when it fits as it is.
HFONT NarrowedToFit(HDC dc, HFONT font, const std::wstring& caption, int room)
{
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    if (size.cx <= room || room <= 0)
        return nullptr;
    // Say the average character is 6 wide, the caption 120 and the room 100: the first try is 6 *
    // 100 / 120 = 5, then 4, and the loop ends at 3, half the average. If none fits the result is
    // null and the caller keeps the full face. A font that is returned belongs to the caller.
    LOGFONTW shape{};
    GetObjectW(font, sizeof shape, &shape);
    // Start at the width that should fit; step down while rounding says it does not.
    for (LONG width = metrics.tmAveCharWidth * room / size.cx; width > metrics.tmAveCharWidth / 2; --width) {
        shape.lfWidth = width;
        HFONT narrow = CreateFontIndirectW(&shape);
        old = SelectObject(dc, narrow);
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
        // A font must be out of the device context before DeleteObject can free it.
        SelectObject(dc, old);
        if (size.cx <= room)
            return narrow;
        DeleteObject(narrow);
    }
    return nullptr;
}

} // namespace

TPrizeGrid::~TPrizeGrid()
{
    for (TRow& row : Rows)
        FreeNarrowFont(row);
    if (Tips)
        DestroyWindow(Tips);
}

std::wstring TPrizeGrid::NoteTip(const std::string& note)
{
    std::wstring tip;
    for (const std::string& line : NoteTipLines(note))
        tip += (tip.empty() ? L"" : L"\r\n") + WideOfCp932(line);
    return tip;
}

void TPrizeGrid::AddNoteTip(HWND label, const std::wstring& note)
{
    if (!Tips) {
        Tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Parent, nullptr,
                               reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(Parent, GWLP_HINSTANCE)), nullptr);
        // Several lines: a tip shows its line ends only once it has a width.
        SendMessageW(Tips, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN) / 2);
    }
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Parent;
    tool.uId = reinterpret_cast<UINT_PTR>(label);
    tool.lpszText = const_cast<wchar_t*>(note.c_str());  // copied by the tip
    SendMessageW(Tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The handle is cleared, so a second call for the same row does nothing.
void TPrizeGrid::FreeNarrowFont(TRow& row)
{
    if (row.NarrowFont)
        DeleteObject(row.NarrowFont);
    row.NarrowFont = nullptr;
}

void TPrizeGrid::SetTable(const TPrizeTable& table)
{
    Build(table, NumberContents<TContent>(table));
}

void TPrizeGrid::Reshape(const TPrizeTable& shape, const TRowOrigins& origins)
{
    std::vector<std::size_t> shownCounts;
    for (const TRow& row : Rows)
        shownCounts.push_back(row.Fields.size());
    Build(shape, ReshapedContents(shape, origins, shownCounts, TContent{std::string(), {}},
                                  [this](const TFieldSource& source) -> TContent {
                                      return {std::nullopt, Rows[source.Row].Fields[source.Number]->Text()};
                                  }));
}

void TPrizeGrid::Build(const TPrizeTable& shape, const std::vector<std::vector<TContent>>& contents)
{
    std::vector<TRow> rows;
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(Parent, GWLP_HINSTANCE));
    for (std::size_t r = 0; r < shape.Rows.size(); ++r) {
        TRow& row = rows.emplace_back();
        row.Shape = shape.Rows[r];
        row.Shape.Numbers.assign(shape.Rows[r].Numbers.size(), std::string());
        // The label first: a screen reader names the fields after it.
        // A label with a note takes the pointer (SS_NOTIFY), for its tip.
        const DWORD notify = row.Shape.Note.empty() ? 0 : SS_NOTIFY;
        row.Label = CreateWindowExW(0, L"STATIC", LabelCaption(row.Shape).c_str(),
                                    WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX | notify, 0, 0, 0, 0,
                                    Parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(LabelId(r))), instance,
                                    nullptr);
        if (!row.Shape.Note.empty())
            AddNoteTip(row.Label, NoteTip(row.Shape.Note));
        for (std::size_t k = 0; k < shape.Rows[r].Numbers.size(); ++k) {
            auto field = std::make_unique<TDigitField>(Parent, FieldId(r, k),
                                                       static_cast<std::size_t>(shape.Rows[r].Digits));
            const TContent& content = contents[r][k];
            if (content.Bytes)
                field->SetCp932Text(*content.Bytes);
            else {
                SetWindowTextW(field->Handle(), content.Text.c_str());
                field->TextChanged();  // not a field of the grid yet: its change is not passed on
            }
            row.Fields.push_back(std::move(field));
            row.Marks.push_back(smUnchecked);
            row.Notes.emplace_back();
            row.Unpainted.push_back(false);
        }
    }
    // The old controls go after the new ones exist, so that the focus never
    // falls back to the window while a field had it.
    for (TRow& row : Rows) {
        if (Tips) {
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.hwnd = Parent;
            tool.uId = reinterpret_cast<UINT_PTR>(row.Label);
            SendMessageW(Tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
        DestroyWindow(row.Label);
        FreeNarrowFont(row);
    }
    Rows = std::move(rows);
    Describe();
}

std::string TPrizeGrid::Description(const TRow& row, std::size_t number)
{
    // After a check a field also says when its number is too short to win.
    const TSlotMark mark = row.Marks[number];
    if (mark == smUnchecked)
        return std::string(MarkWord(mark));
    return CheckedFieldDescription(mark, row.Notes[number]);
}

void TPrizeGrid::Describe() const
{
    // A field by its prize, with its mark; a label with its note.
    for (const TRow& row : Rows) {
        Accessible.SetDescription(row.Label, WideOfCp932(row.Shape.Note));
        for (std::size_t k = 0; k < row.Fields.size(); ++k) {
            Accessible.SetName(row.Fields[k]->Handle(), WideOfCp932(PrizeFieldName(row.Shape, k)));
            Accessible.SetDescription(row.Fields[k]->Handle(), WideOfCp932(Description(row, k)));
        }
    }
}

void TPrizeGrid::SetFieldText(std::size_t row, std::size_t number, const std::string& bytes)
{
    Rows.at(row).Fields.at(number)->SetCp932Text(bytes);
}

std::optional<TSlotMark> TPrizeGrid::MarkOf(HWND field) const
{
    if (const auto place = PlaceOf(field))
        return Rows[place->first].Marks[place->second];
    return std::nullopt;
}

std::optional<std::pair<std::size_t, std::size_t>> TPrizeGrid::PlaceOf(HWND window) const
{
    for (std::size_t r = 0; r < Rows.size(); ++r)
        for (std::size_t k = 0; k < Rows[r].Fields.size(); ++k)
            if (Rows[r].Fields[k]->Handle() == window)
                return std::pair{r, k};
    return std::nullopt;
}

void TPrizeGrid::SetMark(std::size_t row, std::size_t number, TSlotMark mark, const std::optional<std::string>& note)
{
    TRow& shown = Rows.at(row);
    if (shown.Marks.at(number) == mark && shown.Notes[number] == note)
        return;
    shown.Marks[number] = mark;
    shown.Notes[number] = note;
    shown.Unpainted[number] = true;
}

void TPrizeGrid::RepaintMarks()
{
    // Once per command: a mark cleared and set again in it is painted once.
    for (TRow& row : Rows)
        for (std::size_t k = 0; k < row.Fields.size(); ++k)
            if (row.Unpainted[k]) {
                row.Unpainted[k] = false;
                InvalidateRect(row.Fields[k]->Handle(), nullptr, TRUE);
                Accessible.SetDescription(row.Fields[k]->Handle(), WideOfCp932(Description(row, k)));
            }
}

SIZE TPrizeGrid::Place(POINT box, const TScale& scale, HFONT labelFont, HFONT fieldFont)
{
    TPrizeTable shape;
    for (const TRow& row : Rows)
        shape.Rows.push_back(row.Shape);
    HDC dc = GetDC(Parent);
    HGDIOBJ old = SelectObject(dc, labelFont);
    std::vector<int> widths;
    for (const TRow& row : Rows)
        widths.push_back(CaptionWidth(dc, LabelCaption(row.Shape), scale));
    const int room = LabelRoom(
        [&](const std::string& caption) { return CaptionWidth(dc, WideOfCp932(caption), scale); });
    SelectObject(dc, old);
    const int widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    const TGridLayout layout = TGridLayout::For(shape, widest, room);

    for (std::size_t r = 0; r < Rows.size(); ++r) {
        TRow& row = Rows[r];
        const TGridPoint label = TGridLayout::LabelAt(r);
        // A label keeps a free pixel before its row's first field; a caption
        // wider than that (another system's face) is narrowed, never cut.
        const int labelRoom = layout.FirstLeft - label.Left - 1;
        FreeNarrowFont(row);
        row.NarrowFont = NarrowedToFit(dc, labelFont, LabelCaption(row.Shape), scale(labelRoom));
        SendMessageW(row.Label, WM_SETFONT, reinterpret_cast<WPARAM>(row.NarrowFont ? row.NarrowFont : labelFont),
                     FALSE);
        MoveWindow(row.Label, box.x + scale(label.Left), box.y + scale(label.Top),
                   std::min(scale(widths[r]) + 1, scale(labelRoom)), scale(LabelHeight + 2), TRUE);
        for (std::size_t k = 0; k < row.Fields.size(); ++k) {
            const TGridRect at = layout.FieldAt(r, k, row.Shape.Digits);
            HWND field = row.Fields[k]->Handle();
            SendMessageW(field, WM_SETFONT, reinterpret_cast<WPARAM>(fieldFont), FALSE);
            MoveWindow(field, box.x + scale(at.Left), box.y + scale(at.Top), scale(at.Width), scale(at.Height), TRUE);
        }
    }
    ReleaseDC(Parent, dc);
    return {layout.BoxWidth, layout.BoxHeight};
}
