// Any bytes as an image file: decoded by Qt under the reader's limits, then
// searched for cards. A file is either refused with a message or gives grey
// pixels that fill its size (a damaged one also says what is wrong); the
// card finder takes any such image.

#include "scan/CardFinder.h"
#include "FuzzExpect.h"
#include "scan/cli/ImageDecoder.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Small enough that every decode stays quick; the limit is checked the same way.
constexpr qint64 FuzzMaxPixels = 4LL * 1000 * 1000;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The JPEG and GIF decoders are plugins, found through the application.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TDecodedImage decoded = DecodeImage(bytes, FuzzMaxPixels);
    if (!decoded.Image) {
        FUZZ_EXPECT(!decoded.Error.empty());
        return 0;
    }
    FUZZ_EXPECT((decoded.Damage == TImageDamage::None) == decoded.Error.empty());
    const TGreyImage& image = *decoded.Image;
    FUZZ_EXPECT(image.Width > 0 && image.Height > 0);
    FUZZ_EXPECT(static_cast<qint64>(image.Width) * image.Height <= FuzzMaxPixels);
    FUZZ_EXPECT(image.Pixels.size() == static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height));
    const cv::Mat grey(image.Height, image.Width, CV_8U, const_cast<std::uint8_t*>(image.Pixels.data()));
    for (const TCardQuad& quad : FindCards(grey))
        for (const cv::Point2f& corner : quad)
            FUZZ_EXPECT(corner.x >= -1 && corner.y >= -1 && corner.x <= image.Width + 1 && corner.y <= image.Height + 1);
    return 0;
}
