#include "store/TextCodec.h"

// CP932 through glibc's iconv "CP932".

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include <iconv.h>

namespace {

bool IsUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// One converter per direction and thread, opened on first use: opening one
// costs more than converting a file name.
class TConverter {
public:
    TConverter(const char* to, const char* from) : Handle(iconv_open(to, from)) {}
    ~TConverter()
    {
        if (Handle != Invalid())
            iconv_close(Handle);
    }
    TConverter(const TConverter&) = delete;
    TConverter& operator=(const TConverter&) = delete;

    // The whole input converted; none on any invalid or unconvertible input
    // (iconv's error, or a conversion it reports as irreversible). With a
    // stand-in, such a character becomes it instead: one UTF-8 sequence of the
    // input, whole or broken, or with `byteWise` one byte.
    std::optional<std::string> Run(std::string_view input,
                                   std::optional<std::string_view> standIn = std::nullopt,
                                   bool byteWise = false) const
    {
        const bool replace = standIn.has_value();
        if (Handle == Invalid())
            return std::nullopt;
        iconv(Handle, nullptr, nullptr, nullptr, nullptr);  // back to the initial state

        char* in = const_cast<char*>(input.data());  // iconv does not write through it
        std::size_t inLeft = input.size();
        std::string out(input.size() + 16, '\0');
        std::size_t used = 0;
        // glibc's iconv converts in steps and, at a character the last step
        // cannot take, converts again up to it: its cost grows with what it
        // was given. So it is given the input in pieces, small after such a
        // character and doubled after each piece that converted, and the
        // output grows by doubling: linear time for any input.
        constexpr std::size_t FirstPiece = 64;
        constexpr std::size_t LargestPiece = 64 * 1024;
        std::size_t piece = FirstPiece;
        for (;;) {
            char* outPtr = out.data() + used;
            std::size_t outLeft = out.size() - used;
            const bool flush = inLeft == 0;
            const std::size_t given = std::min(inLeft, piece);
            std::size_t givenLeft = given;
            const std::size_t result = flush ? iconv(Handle, nullptr, nullptr, &outPtr, &outLeft)
                                             : iconv(Handle, &in, &givenLeft, &outPtr, &outLeft);
            const int error = errno;
            inLeft -= given - givenLeft;
            used = static_cast<std::size_t>(outPtr - out.data());
            if (result != static_cast<std::size_t>(-1)) {
                if (result != 0 && !replace)
                    return std::nullopt;
                if (flush)
                    break;
                piece = std::min(piece * 2, LargestPiece);
                continue;
            }
            if (error == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            if (error == EINVAL && givenLeft < inLeft) {
                // A character cut by the piece's end, not by the input's.
                piece = std::max(piece * 2, givenLeft + FirstPiece);
                continue;
            }
            if (!replace)
                return std::nullopt;
            // EILSEQ or EINVAL: skip one UTF-8 sequence, whole or broken.
            if (out.size() - used < standIn->size())
                out.resize(std::max(out.size() * 2, used + standIn->size()));
            standIn->copy(out.data() + used, standIn->size());
            used += standIn->size();
            do {
                ++in;
                --inLeft;
            } while (!byteWise && inLeft > 0 && IsUtf8Continuation(*in));
            piece = FirstPiece;
        }
        out.resize(used);
        return out;
    }

private:
    static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t Handle;
};

const TConverter& FromCp932()
{
    thread_local const TConverter converter("UTF-8", "CP932");
    return converter;
}

const TConverter& ToCp932()
{
    thread_local const TConverter converter("CP932", "UTF-8");
    return converter;
}
}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view cp932)
{
    return FromCp932().Run(cp932);
}

std::string Cp932ToUtf8Lossy(std::string_view cp932)
{
    return FromCp932().Run(cp932, "\xEF\xBF\xBD", true).value_or(std::string());  // U+FFFD
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8)
{
    // In the forms that read back: iconv takes 〜 too, but as a conversion it
    // calls irreversible.
    const std::string windows = Cp932KinAs(utf8, false);
    auto cp932 = ToCp932().Run(windows);
    if (!cp932)
        return std::nullopt;
    const auto back = Cp932ToUtf8(*cp932);
    if (!back || *back != windows)
        return std::nullopt;
    return cp932;
}

std::string Utf8ToCp932Lossy(std::string_view utf8)
{
    return ToCp932().Run(Cp932KinAs(utf8, false), "?").value_or(std::string());
}
