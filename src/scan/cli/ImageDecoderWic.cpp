// The decoder of ImageDecoder.h on Windows: Windows Imaging Component (PNG,
// JPEG, TIFF, BMP, GIF and whatever codecs the system has), under the same
// limits and with the same messages as Qt's on Linux.
#include "scan/cli/ImageDecoder.h"

#include "app/CardReading.h"
#include "scan/cli/ImagePages.h"

#include <windows.h>
#include <shlwapi.h>
#include <wincodec.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// A COM pointer released at the end of its scope.
template <typename T>
class TCom {
public:
    TCom() = default;
    ~TCom()
    {
        if (Pointer)
            Pointer->Release();
    }
    TCom(const TCom&) = delete;
    TCom& operator=(const TCom&) = delete;
    T** operator&() { return &Pointer; }
    T* operator->() const { return Pointer; }
    T* get() const { return Pointer; }
    explicit operator bool() const { return Pointer != nullptr; }

private:
    T* Pointer = nullptr;
};

TDecodedImage Failure(std::string cp932)
{
    return {std::nullopt, std::move(cp932)};
}

// The one factory (free-threaded; the program's threads share the
// multithreaded apartment that wmain enters). Never released: it lives as
// long as the process, and releasing it at exit would race COM's own end.
IWICImagingFactory* Factory()
{
    static IWICImagingFactory* const factory = [] {
        IWICImagingFactory* made = nullptr;
        if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&made))))
            made = nullptr;
        return made;
    }();
    return factory;
}

// Colour to grey as Qt does it on Linux (luminance in linear light, sRGB's
// D50 weights, encoded back to sRGB), so that both programs see the same
// grey pixels: WIC's own grey weighs the channels otherwise.
class TGreyOfColour {
public:
    TGreyOfColour()
    {
        for (int v = 0; v < 256; ++v) {
            const double c = v / 255.0;
            Linear[static_cast<std::size_t>(v)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        for (std::size_t i = 0; i < Encoded.size(); ++i) {
            const double y = static_cast<double>(i) / (Encoded.size() - 1);
            const double c = y <= 0.0031308 ? 12.92 * y : 1.055 * std::pow(y, 1 / 2.4) - 0.055;
            Encoded[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255));
        }
    }
    std::uint8_t operator()(std::uint8_t r, std::uint8_t g, std::uint8_t b) const
    {
        if (r == g && g == b)
            return r;
        const double y = 0.2225 * Linear[r] + 0.7169 * Linear[g] + 0.0606 * Linear[b];
        return Encoded[static_cast<std::size_t>(std::lround(std::clamp(y, 0.0, 1.0) * (Encoded.size() - 1)))];
    }

private:
    std::array<double, 256> Linear{};
    std::array<std::uint8_t, 65536> Encoded{};
};

struct TFrame {
    TCom<IStream> Stream;
    TCom<IWICBitmapDecoder> Decoder;
    TCom<IWICBitmapFrameDecode> Frame;
    UINT Width = 0, Height = 0;
    bool Opened = false;
};

// Frame `index` of the image in `bytes`, its size from the header alone.
void OpenFrame(std::string_view bytes, TFrame& frame, UINT index = 0)
{
    IWICImagingFactory* factory = Factory();
    if (!factory || bytes.size() > MAXUINT)
        return;
    IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    if (!stream)
        return;
    *(&frame.Stream) = stream;
    if (FAILED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &frame.Decoder)) ||
        FAILED(frame.Decoder->GetFrame(index, &frame.Frame)) || FAILED(frame.Frame->GetSize(&frame.Width, &frame.Height)))
        return;
    frame.Opened = frame.Width > 0 && frame.Height > 0;
}

}  // namespace

std::optional<std::int64_t> DeclaredImageBytes(std::string_view bytes)
{
    TFrame frame;
    OpenFrame(bytes, frame);
    if (!frame.Opened)
        return std::nullopt;
    // The decoded frame as 32-bit pixels at most before its grey copy, and
    // the reader's own copies (as on Linux).
    return static_cast<std::int64_t>(frame.Width) * frame.Height * (4 + 5);
}

namespace {

TDecodedImage DecodeFrame(std::string_view bytes, std::int64_t maxPixels, UINT index)
{
    TFrame frame;
    OpenFrame(bytes, frame, index);
    const TJpegLayout jpeg = JpegLayoutOf(bytes);
    if (!frame.Opened) {
        // WIC refuses a damaged file whole, where Qt decodes what it can:
        // a file that starts as an image is called broken, or cut short.
        if (jpeg.IsJpeg)
            return Failure(jpeg.Complete ? BrokenImageText() : ImageDamageText(TImageDamage::Truncated));
        return Failure(bytes.starts_with("\x89PNG\r\n\x1a\n") ? BrokenImageText() : NotAnImageText());
    }
    if (static_cast<std::int64_t>(frame.Width) * frame.Height > maxPixels)
        return Failure(TooManyPixelsText(frame.Width, frame.Height));
    if (jpeg.Scans > MaxJpegScans)
        return Failure(TooManyScansText(jpeg.Scans));
    if (!PngChunksFit(bytes))
        return Failure(BrokenImageText());
    // Converted to 8-bit colour row by row while it is decoded (a 16-bit
    // image never takes its full depth in memory), then to grey as on Linux.
    TCom<IWICFormatConverter> converter;
    if (FAILED(Factory()->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame.Frame.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr,
                                     0.0, WICBitmapPaletteTypeCustom)))
        return Failure(BrokenImageText());
    static const TGreyOfColour greyOf;
    TGreyImage grey;
    grey.Width = static_cast<int>(frame.Width);
    grey.Height = static_cast<int>(frame.Height);
    grey.Pixels.resize(static_cast<std::size_t>(frame.Width) * frame.Height);
    grey.Saturation.resize(grey.Pixels.size());
    bool coloured = false;
    std::vector<BYTE> row(static_cast<std::size_t>(frame.Width) * 4);
    for (UINT y = 0; y < frame.Height; ++y) {
        const WICRect line{0, static_cast<INT>(y), static_cast<INT>(frame.Width), 1};
        if (FAILED(converter->CopyPixels(&line, frame.Width * 4, static_cast<UINT>(row.size()), row.data())))
            return Failure(jpeg.IsJpeg && !jpeg.Complete ? ImageDamageText(TImageDamage::Truncated) : BrokenImageText());
        std::uint8_t* out = grey.Pixels.data() + static_cast<std::size_t>(y) * frame.Width;
        std::uint8_t* saturation = grey.Saturation.data() + static_cast<std::size_t>(y) * frame.Width;
        for (UINT x = 0; x < frame.Width; ++x) {
            out[x] = greyOf(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
            saturation[x] = PixelSaturation(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
            coloured = coloured || saturation[x] != 0;
        }
    }
    if (!coloured)
        grey.Saturation.clear();
    TDecodedImage decoded{std::move(grey), {}};
    if (jpeg.IsJpeg && !jpeg.Complete)
        decoded.Damage = TImageDamage::Truncated;
    decoded.Error = ImageDamageText(decoded.Damage);
    return decoded;
}

}  // namespace

TDecodedImage DecodeImage(std::string_view bytes, std::int64_t maxPixels)
{
    return DecodeFrame(bytes, maxPixels, 0);
}

// The frames of a multi-page TIFF (or GIF) are its pages; WIC reads no PDF,
// which is then refused as no image.
int ImagePageCount(std::string_view bytes)
{
    TFrame frame;
    OpenFrame(bytes, frame);
    UINT frames = 1;
    if (!frame.Opened || FAILED(frame.Decoder->GetFrameCount(&frames)) || frames == 0)
        return 1;
    // An animated GIF's frames are one picture, not pages.
    GUID container{};
    if (SUCCEEDED(frame.Decoder->GetContainerFormat(&container)) && container != GUID_ContainerFormatTiff)
        return 1;
    return static_cast<int>(std::min<UINT>(frames, static_cast<UINT>(MaxImagePages) + 1));
}

TDecodedImage DecodeImagePage(std::string_view bytes, int page)
{
    return DecodeFrame(bytes, MaxImagePixels, static_cast<UINT>(page));
}

std::optional<std::string> EncodePng(const TGreyImage& crop)
{
    IWICImagingFactory* factory = Factory();
    if (!factory || crop.Width <= 0 || crop.Height <= 0)
        return std::nullopt;
    TCom<IStream> stream;
    *(&stream) = SHCreateMemStream(nullptr, 0);
    TCom<IWICBitmapEncoder> encoder;
    TCom<IWICBitmapFrameEncode> frame;
    WICPixelFormatGUID format = GUID_WICPixelFormat8bppGray;
    const UINT stride = static_cast<UINT>(crop.Width);
    if (!stream || FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) ||
        FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(&frame, nullptr)) || FAILED(frame->Initialize(nullptr)) ||
        FAILED(frame->SetSize(static_cast<UINT>(crop.Width), static_cast<UINT>(crop.Height))) ||
        FAILED(frame->SetPixelFormat(&format)) || format != GUID_WICPixelFormat8bppGray ||
        FAILED(frame->WritePixels(static_cast<UINT>(crop.Height), stride, stride * static_cast<UINT>(crop.Height),
                                  const_cast<BYTE*>(crop.Pixels.data()))) ||
        FAILED(frame->Commit()) || FAILED(encoder->Commit()))
        return std::nullopt;
    STATSTG stat{};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)))
        return std::nullopt;
    std::string png(static_cast<std::size_t>(stat.cbSize.QuadPart), '\0');
    LARGE_INTEGER start{};
    ULONG read = 0;
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) ||
        FAILED(stream->Read(png.data(), static_cast<ULONG>(png.size()), &read)) || read != png.size())
        return std::nullopt;
    return png;
}
