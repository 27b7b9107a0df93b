// A stand-in for tavinko-scan.exe where the real one cannot be made to fail:
// what each file does comes from its name. "<digits>-<read|check|notfound>..."
// gives that card; "exit2" fails at once with exit status 2; "garbage" writes
// lines that are no card and a line too long before its card; "hang" gives
// its card and then never ends; "wait" gives its card once "<file>.go"
// exists. Each card names its image as the argument came, so that a test
// sees the argument list arrive whole.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* wide)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    return text;
}

std::string Json(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

void Card(const std::string& image, const std::string& number, const std::string& status)
{
    const char* key = status == "check" ? "\"unsure\"" : status == "notfound" ? "\"no-number\"" : "null";
    std::printf("{\"image\":%s,\"card\":1,\"corners\":[[0,0],[1,0],[1,1],[0,1]],\"number\":%s,\"status\":\"%s\","
                "\"status_text\":\"\",\"reason\":\"\",\"reason_key\":%s}\n",
                Json(image).c_str(), number.empty() ? "null" : Json(number).c_str(), status.c_str(), key);
    std::fflush(stdout);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    int status = 0;
    bool files = false;
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = argv[i];
        if (!files) {
            files = argument == L"--";
            continue;
        }
        const std::string image = Utf8(argv[i]);
        const std::wstring name = argument.substr(argument.find_last_of(L"\\/") + 1);
        if (name.find(L"exit2") != std::wstring::npos) {
            std::fprintf(stderr, "tavinko-scan: the engine broke\n");
            return 2;
        }
        if (name.find(L"garbage") != std::wstring::npos) {
            std::printf("not a card\n{\"image\":\n%s\n", std::string(100 * 1024, 'x').c_str());
            Card(image, "123456", "read");
            continue;
        }
        if (name.find(L"hang") != std::wstring::npos) {
            Card(image, "333333", "read");
            Sleep(INFINITE);
        }
        if (name.find(L"wait") != std::wstring::npos)
            while (GetFileAttributesW((argument + L".go").c_str()) == INVALID_FILE_ATTRIBUTES)
                Sleep(20);
        // "[wait-]<digits>-<status>...": the digits first, then the status.
        std::string stem = Utf8(name.c_str());
        if (stem.rfind("wait-", 0) == 0)
            stem.erase(0, 5);
        const std::string number = stem.substr(0, stem.find_first_not_of("0123456789"));
        const std::string kind = stem.find("-notfound") != std::string::npos ? "notfound"
                                 : stem.find("-check") != std::string::npos  ? "check"
                                                                             : "read";
        Card(image, kind == "notfound" ? "" : number, kind);
        if (kind != "read")
            status = 1;
    }
    return status;
}
