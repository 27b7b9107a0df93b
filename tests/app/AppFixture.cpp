/*
 * Keeps in memory what the document and the checking tell the window to show, so that a test can
 * read it back, and gives the tests their files and typed input. Marks and Notes follow the shape
 * of Table: ShowTable rebuilds both, and the calls for a single field use at(), which throws for a
 * row or number not there. Start opens the document on the temporary folder.
 */
#include "AppFixture.h"

#include "store/TextCodec.h"

bool TFakeView::Marked() const
{
    for (const auto& row : Marks)
        for (const TSlotMark mark : row)
            if (mark != smUnchecked)
                return true;
    return false;
}

void TFakeView::ShowTable(const TPrizeTable& table)
{
    Table = table;
    Marks.clear();
    Notes.clear();
    for (const TPrizeRow& row : table.Rows) {
        Marks.emplace_back(row.Numbers.size(), smUnchecked);
        Notes.emplace_back(row.Numbers.size());
    }
}

void TFakeView::ReshapeTable(const TPrizeTable& shape, const TRowOrigins& origins)
{
    TPrizeTable reshaped = shape;
    for (std::size_t r = 0; r < reshaped.Rows.size(); ++r) {
        std::vector<std::string>& numbers = reshaped.Rows[r].Numbers;
        const std::size_t count = numbers.size();
        // A row with an origin takes over the numbers of that old row, one without starts empty;
        // resize then cuts or pads them to the new count. Table is read here, so ShowTable may
        // replace it only after the loop.
        numbers = r < origins.size() && origins[r] ? Table.Rows[*origins[r]].Numbers : std::vector<std::string>{};
        numbers.resize(count);
    }
    ShowTable(reshaped);
}

void TFakeView::SetFieldText(std::size_t row, std::size_t number, const std::string& bytes)
{
    Table.Rows.at(row).Numbers.at(number) = bytes;
    ++FieldTextsSet;
}

void TFakeView::ShowFieldMark(std::size_t row, std::size_t number, TSlotMark mark,
                              const std::optional<std::string>& note)
{
    Marks.at(row).at(number) = mark;
    Notes.at(row).at(number) = note;
}

void TAppFixture::Start()
{
    Document.Start({Folder.Path(), {}});
}

void TAppFixture::Type(std::size_t row, std::size_t number, std::string_view text, bool exact)
{
    // The field holds the new text before the document hears of the edit, as with a real window.
    View.Table.Rows.at(row).Numbers.at(number) = std::string(text);
    Document.FieldEdited(row, number, {std::string(text), exact});
}

std::string TAppFixture::Read(std::string_view cp932Name) const
{
    return ReadBytes(Folder.Host(cp932Name));
}

void TAppFixture::Write(std::string_view cp932Name, std::string_view bytes) const
{
    WriteBytes(Folder.Host(cp932Name), bytes);
}

std::string Cp932(std::string_view utf8)
{
    return Utf8ToCp932Lossy(utf8);
}

std::string SettingsNaming(std::string_view cp932Path)
{
    return "[Data]\r\nFile=" + std::string(cp932Path) + "\r\n";
}

std::string NineKeys(std::string_view first1, std::string_view fourth1)
{
    // Only the fixed text is converted; both values go in as the bytes given.
    return Cp932("[構成要素]\r\nFirst1=") + std::string(first1)
           + "\r\nFirst2=\r\nSecond=\r\nThird1=\r\nThird2=\r\nFifth1=\r\nFourth1=" + std::string(fourth1)
           + "\r\nFourth2=\r\nFourth3=\r\n";
}
