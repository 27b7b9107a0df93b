#pragma once
// The version dialog's words and its link's rule, for every front-end. UTF-8.

#include <string>
#include <string_view>

class TPrompts;

struct TVersionTexts {
    std::string Title;             // the dialog's caption
    std::string Name;              // the product's name and its rule line
    std::string Version;           // the version line, ending in ProductVersion
    std::string Maker;
    std::string Copyright;
    std::string HomePageQuestion;  // asked before the browser opens the link
    std::string Ok;
};
const TVersionTexts& VersionTexts();

// The home page this build was configured with: the link's caption and address.
std::string_view HomePageAddress();

// Only a web address goes to the browser: http or https, a host, and
// nothing a shell or a parser could take for something else (blanks,
// control characters, anything beyond printable ASCII). A configured file
// or script address would run something other than a browser.
bool IsWebAddress(std::string_view address);

// The link's click: the application's question, and on Yes the address to
// the browser when it is a web address.
void VisitHomePage(TPrompts& prompts, std::string_view address);
