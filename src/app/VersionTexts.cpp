/*
 * Holds the version dialog's words and guards its link. VisitHomePage asks the user first, and
 * passes the address on only after Yes and when IsWebAddress accepts it.
 */
#include "app/VersionTexts.h"

#include "core/AsciiCase.h"
#include "app/Product.h"
#include "app/Prompts.h"

#include <algorithm>

#ifndef TAVINKO_HOME_PAGE
// Used only when the build does not define the macro itself.
#define TAVINKO_HOME_PAGE "https://tavinko.example.jp/"
#endif

const TVersionTexts& VersionTexts()
{
    // Built at the first call and kept, so the reference stays valid. The values must follow the
    // order of the struct's members.
    static const TVersionTexts texts{
        "バージョン情報",
        std::string(ProductNameUtf8) + " ━━━━",
        "----------------------- Version " + std::string(ProductVersion),
        "ミクルナ",
        "(C) 2004 Velmora 無断転載禁止",
        "Velmora Home Page にアクセスしますか？",
        "OK",
    };
    return texts;
}

std::string_view HomePageAddress()
{
    return TAVINKO_HOME_PAGE;
}

bool IsWebAddress(std::string_view address)
{
    // Printable ASCII without the characters an address never holds unescaped.
    const auto allowed = [](char c) {
        // Bytes beyond ASCII fail either way: a signed char is negative, an unsigned one is above
        // 0x7f.
        return c > ' ' && c < 0x7f && std::string_view("<>\"{}|\\^`").find(c) == std::string_view::npos;
    };
    if (!std::all_of(address.begin(), address.end(), allowed))
        return false;
    // Stays 0 when no scheme matches; otherwise 7 or 8, where the host begins.
    std::size_t hostStart = 0;
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
        if (StartsWithIgnoringAsciiCase(address, scheme))
            hostStart = scheme.size();
    if (hostStart == 0)
        return false;
    // A host of its own.
    const std::size_t hostEnd = address.find_first_of("/?#", hostStart);
    return (hostEnd == std::string_view::npos ? address.size() : hostEnd) > hostStart;
}

void VisitHomePage(TPrompts& prompts, std::string_view address)
{
    // MB_YESNO without a default of its own: Yes is the first button.
    const TQuestion question{VersionTexts().HomePageQuestion, TQuestionKind::YesNo, TAnswer::Yes,
                             TBoxScope::Application};
    if (prompts.Ask(question) == TAnswer::Yes && IsWebAddress(address))
        prompts.OpenWebAddress(std::string(address));
}
