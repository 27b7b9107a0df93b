#include "store/XlsxFile.h"

#include "store/FileBytes.h"
#include "store/TextCodec.h"

#if TAVINKO_HAVE_XLSXWRITER

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// libxlsxwriter is loaded on the first .xlsx save: with libminizip and
// libcrypto under it, it would otherwise add a tenth to the start-up's
// resident memory, for a save that most runs never make.
struct TXlsxWriter {
    decltype(&workbook_new_opt) NewBook = nullptr;
    decltype(&workbook_add_format) AddFormat = nullptr;
    decltype(&format_set_num_format) SetNumFormat = nullptr;
    decltype(&format_set_bold) SetBold = nullptr;
    decltype(&workbook_add_worksheet) AddSheet = nullptr;
    decltype(&worksheet_set_column) SetColumn = nullptr;
    decltype(&worksheet_write_string) WriteString = nullptr;
    decltype(&worksheet_write_datetime) WriteDatetime = nullptr;
    decltype(&workbook_close) CloseBook = nullptr;
};

#ifdef _WIN32
using TLibrary = HMODULE;

// Beside the program only, never from the current folder or PATH.
TLibrary OpenLibrary()
{
    const std::string_view name = TAVINKO_XLSXWRITER_SONAME;
    return LoadLibraryExW(std::wstring(name.begin(), name.end()).c_str(), nullptr,
                          LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

template <typename TFunction>
void Resolve(TLibrary library, const char* name, TFunction& function)
{
    function = reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}
#else
using TLibrary = void*;

TLibrary OpenLibrary()
{
    return dlopen(TAVINKO_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
}

template <typename TFunction>
void Resolve(TLibrary library, const char* name, TFunction& function)
{
    function = reinterpret_cast<TFunction>(dlsym(library, name));
}
#endif

// Null when the system has no usable libxlsxwriter; asked once.
const TXlsxWriter* XlsxWriter()
{
    static const TXlsxWriter functions = [] {
        TXlsxWriter loaded;
        const TLibrary library = OpenLibrary();
        if (!library)
            return loaded;
        Resolve(library, "workbook_new_opt", loaded.NewBook);
        Resolve(library, "workbook_add_format", loaded.AddFormat);
        Resolve(library, "format_set_num_format", loaded.SetNumFormat);
        Resolve(library, "format_set_bold", loaded.SetBold);
        Resolve(library, "workbook_add_worksheet", loaded.AddSheet);
        Resolve(library, "worksheet_set_column", loaded.SetColumn);
        Resolve(library, "worksheet_write_string", loaded.WriteString);
        Resolve(library, "worksheet_write_datetime", loaded.WriteDatetime);
        Resolve(library, "workbook_close", loaded.CloseBook);
        if (!loaded.NewBook || !loaded.AddFormat || !loaded.SetNumFormat || !loaded.SetBold || !loaded.AddSheet
            || !loaded.SetColumn || !loaded.WriteString || !loaded.WriteDatetime || !loaded.CloseBook)
            loaded = TXlsxWriter{};
        return loaded;
    }();
    return functions.NewBook ? &functions : nullptr;
}

// Spreadsheet columns are measured in widths of a digit; a double-byte
// character takes two.
double ColumnWidth(std::string_view cp932)
{
    double width = 0;
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cp932[i]);
        if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) {
            width += 2;
            ++i;
        } else
            width += 1;
    }
    return width;
}

// A temporary file for libxlsxwriter to write into, removed with this.
class TScratchFile {
public:
    TScratchFile()
    {
#ifdef _WIN32
        wchar_t folder[MAX_PATH + 1];
        wchar_t name[MAX_PATH + 1];
        const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
        if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"tav", 0, name) == 0)
            return;
        Path = name;
#else
        std::string name = ScratchFolder() / "tavinko-XXXXXX.xlsx";
        const int fd = mkstemps(name.data(), 5);
        if (fd < 0)
            return;
        close(fd);
        Path = name;
#endif
    }
    ~TScratchFile()
    {
        std::error_code error;
        if (!Path.empty())
            std::filesystem::remove(Path, error);
    }
    TScratchFile(const TScratchFile&) = delete;
    TScratchFile& operator=(const TScratchFile&) = delete;

    // The name as libxlsxwriter takes it: the host's bytes, UTF-8 on Windows.
    std::string Name() const
    {
        const std::u8string utf8 = Path.u8string();
        return Path.empty() ? std::string() : std::string(utf8.begin(), utf8.end());
    }

    std::filesystem::path Path;  // empty when none could be made
};

std::optional<std::string> BytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// UTF-8 of the few different results, converted once each.
class TResultTexts {
public:
    const std::string& Of(const std::string& cp932)
    {
        auto found = Texts.find(cp932);
        if (found == Texts.end())
            found = Texts.emplace(cp932, Cp932ToUtf8Lossy(cp932)).first;
        return found->second;
    }

private:
    std::map<std::string, std::string> Texts;
};

std::string Utf8Of(const std::string& cp932)
{
    if (std::all_of(cp932.begin(), cp932.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return cp932;
    return Cp932ToUtf8Lossy(cp932);
}

// In constant-memory mode each sheet keeps its rows in an unnamed temporary
// file, which libxlsxwriter closes only when it gets as far as writing that
// sheet into the book: a close that fails before (a full temporary folder)
// leaves it open, and its disk space taken, until the program ends. Each is
// noted at its sheet's making, and closed here when still open after a
// failure; the same device and inode tell that the descriptor is still it.
// Where files have no inode numbers (Windows) nothing is noted or closed.
class TSheetFiles {
public:
#ifdef _WIN32
    void Note(const lxw_worksheet*) {}
    void CloseLeftOpen() const {}
#else
    void Note(const lxw_worksheet* sheet)
    {
        struct stat file {};
        if (sheet && sheet->optimize_tmpfile && fstat(fileno(sheet->optimize_tmpfile), &file) == 0)
            Files.push_back({fileno(sheet->optimize_tmpfile), file.st_dev, file.st_ino});
    }
    void CloseLeftOpen() const
    {
        for (const TFile& noted : Files) {
            struct stat file {};
            if (fstat(noted.Descriptor, &file) == 0 && file.st_dev == noted.Device && file.st_ino == noted.Inode)
                close(noted.Descriptor);
        }
    }

private:
    struct TFile {
        int Descriptor;
        dev_t Device;
        ino_t Inode;
    };
    std::vector<TFile> Files;
#endif
};

// Writes the book into `file`; false when libxlsxwriter fails or `goOn` stops it.
bool WriteBook(const TXlsxWriter& lxw, const std::string& file, const TCheckRecord& record, const TExportGoOn& goOn,
               bool& stopped)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go to disk as they are written
    options.use_zip64 = LXW_TRUE;        // a record of millions of lines
#ifndef _WIN32
    // Its work files beside the scratch book, in the folder a failure names.
    const std::string scratchFolder = ScratchFolder().string();
    options.tmpdir = const_cast<char*>(scratchFolder.c_str());
#endif
    TSheetFiles sheetFiles;
    lxw_workbook* book = lxw.NewBook(file.c_str(), &options);
    if (!book)
        return false;
    lxw_format* text = lxw.AddFormat(book);
    lxw.SetNumFormat(text, "@");
    lxw_format* time = lxw.AddFormat(book);
    lxw.SetNumFormat(time, "yyyy-mm-dd hh:mm:ss");
    lxw_format* header = lxw.AddFormat(book);
    lxw.SetBold(header);

    // The columns the record's lines have: a record of typed cards gives
    // 番号, 結果, 時刻 alone.
    const std::vector<TRecordColumn> columns = RecordColumns(record.Checks());
    std::vector<std::string> headings;
    std::vector<double> widths;
    for (TRecordColumn column : columns) {
        headings.push_back(Cp932ToUtf8Lossy(RecordColumnHeading(column)));
        widths.push_back(4);
    }
    for (const TRecordedCheck& check : record.Checks())
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (columns[c] == TRecordColumn::Number || columns[c] == TRecordColumn::Result)
                widths[c] = std::max(widths[c], ColumnWidth(RecordCell(check, columns[c])));
    // A sheet holds at most LXW_ROW_MAX rows: a longer record goes on in the
    // next sheet, under the same header. The widths come before the rows.
    lxw_worksheet* sheet = nullptr;
    bool written = true;
    const auto newSheet = [&] {
        sheet = lxw.AddSheet(book, nullptr);
        sheetFiles.Note(sheet);
        if (!sheet) {
            written = false;
            return;
        }
        for (lxw_col_t c = 0; c < columns.size(); ++c) {
            switch (columns[c]) {
            case TRecordColumn::Number: lxw.SetColumn(sheet, c, c, widths[c] + 2, text); break;
            case TRecordColumn::Result: lxw.SetColumn(sheet, c, c, widths[c] + 2, nullptr); break;
            case TRecordColumn::Time: lxw.SetColumn(sheet, c, c, 21, time); break;
            case TRecordColumn::Image:
            case TRecordColumn::FirstNumbers: lxw.SetColumn(sheet, c, c, 40, text); break;
            default: lxw.SetColumn(sheet, c, c, 14, text); break;
            }
        }
        for (lxw_col_t column = 0; column < headings.size(); ++column)
            written = written
                      && lxw.WriteString(sheet, 0, column, headings[column].c_str(), header) == LXW_NO_ERROR;
    };
    newSheet();
    TResultTexts results;
    lxw_row_t row = 1;
    std::size_t done = 0;
    for (const TRecordedCheck& check : record.Checks()) {
        if (!written)
            break;
        if (goOn && done > 0 && done % 8192 == 0 && !goOn(done)) {
            stopped = true;
            break;
        }
        if (row == LXW_ROW_MAX) {
            newSheet();
            row = 1;
            if (!written)
                break;
        }
        for (lxw_col_t c = 0; written && c < columns.size(); ++c) {
            switch (columns[c]) {
            case TRecordColumn::Time: {
                lxw_datetime when{check.Time.Year, static_cast<uint8_t>(check.Time.Month),
                                  static_cast<uint8_t>(check.Time.Day), static_cast<uint8_t>(check.Time.Hour),
                                  static_cast<uint8_t>(check.Time.Minute), static_cast<double>(check.Time.Second)};
                written = lxw.WriteDatetime(sheet, row, c, &when, time) == LXW_NO_ERROR;
                break;
            }
            case TRecordColumn::Result:
            case TRecordColumn::Origin:
            case TRecordColumn::Exchanged:
            case TRecordColumn::FirstResult: {
                // The few different texts of these columns, converted once each.
                const std::string cell = RecordCell(check, columns[c]);
                written = cell.empty() || lxw.WriteString(sheet, row, c, results.Of(cell).c_str(),
                                                          columns[c] == TRecordColumn::Result ? nullptr : text)
                                              == LXW_NO_ERROR;
                break;
            }
            default: {
                // The image's cell is its host path already (UTF-8).
                const std::string cell = columns[c] == TRecordColumn::Image ? check.Source
                                                                            : Utf8Of(RecordCell(check, columns[c]));
                written = cell.empty() || lxw.WriteString(sheet, row, c, cell.c_str(), text) == LXW_NO_ERROR;
                break;
            }
            }
        }
        ++row;
        ++done;
    }
    const bool closed = lxw.CloseBook(book) == LXW_NO_ERROR;
    if (!closed)
        sheetFiles.CloseLeftOpen();
    return written && closed && !stopped;
}

}  // namespace

bool XlsxWriterAvailable()
{
    return true;
}

bool LoadXlsxWriter()
{
    return XlsxWriter() != nullptr;
}

TStoreFault SaveRecordXlsx(const std::filesystem::path& hostFile, const TCheckRecord& record,
                           const TExportGoOn& goOn)
{
    const TXlsxWriter* writer = XlsxWriter();
    if (!writer)
        return TStoreFault::Failed;
    // libxlsxwriter writes a whole file by name: a scratch file first, then
    // the same atomic replacement as every other file of the program.
    // A failure there is the temporary folder's, not the file's.
    TScratchFile scratch;
    if (scratch.Path.empty())
        return TStoreFault::ScratchFailed;
    bool stopped = false;
    if (!WriteBook(*writer, scratch.Name(), record, goOn, stopped))
        return stopped ? TStoreFault::None : TStoreFault::ScratchFailed;
    // Closing a large book takes seconds without a word from the writer: a
    // stop asked for meanwhile still writes nothing.
    if (goOn && !goOn(record.Checks().size()))
        return TStoreFault::None;
    const std::optional<std::string> bytes = BytesOf(scratch.Path);
    if (!bytes)
        return TStoreFault::ScratchFailed;
    return ReplaceFileBytes(hostFile, *bytes);
}

#else

bool XlsxWriterAvailable()
{
    return false;
}

bool LoadXlsxWriter()
{
    return false;
}

TStoreFault SaveRecordXlsx(const std::filesystem::path&, const TCheckRecord&, const TExportGoOn&)
{
    return TStoreFault::Failed;
}

#endif
