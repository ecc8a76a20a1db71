/*
 * Compares a rendered picture with a stored PNG and answers with a text for the test to assert on,
 * empty on a match. It saves the actual picture, decodes the reviewed one, compares the sizes and
 * then walks the pixels. The diff is painted during that walk but written only when some pixel
 * exceeds the tolerance.
 */
#include "support/ExpectedPicture.h"

#include <algorithm>
#include <cstdlib>

#include "flash/render/PngCodec.h"
#include "support/TestPaths.h"

namespace testsupport {
// Takes the four bytes of the packed pixels in turn and widens them to int, since an unsigned
// difference would wrap. For example, 0xFF102030 against 0xFF0E2035 has differences of 0, 2, 0 and
// 5, so the result is 5.
int channelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

std::string differsFromPicture(const flash::display::BitmapData& actual, const std::filesystem::path& reviewed,
                               const std::string& outputName, int tolerance) {
    using flash::render::PngCodec;
    const auto dir = outputDir(outputName);
    const auto name = reviewed.stem().string();
    const auto actualPath = dir / (name + ".png");
    // Saved before any comparison, so the picture is there to look at even when no reviewed one
    // exists yet.
    PngCodec::writeFile(actual, actualPath.string());
    std::shared_ptr<flash::display::BitmapData> expected;
    // A file that cannot be opened and one that cannot be decoded both leave `expected` null, and
    // both are reported as a missing picture.
    try {
        const std::string bytes = fileBytes(reviewed);
        expected = PngCodec::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    } catch (const std::exception&) {
    }
    if (!expected) return "no reviewed picture at " + reviewed.string() + "; the actual one is at " + actualPath.string();
    // The walk below reads both pictures at the same coordinates, so it needs equal sizes.
    if (expected->width() != actual.width() || expected->height() != actual.height())
        return "the picture is " + std::to_string(actual.width()) + " x " + std::to_string(actual.height()) +
               ", the reviewed one " + std::to_string(expected->width()) + " x " + std::to_string(expected->height());

    auto diff = flash::create<flash::display::BitmapData>(actual.width(), actual.height(), false, 0xFFFFFFFF);
    int differing = 0, worst = 0;
    std::string first;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const uint32_t a = actual.getPixel32(x, y), e = expected->getPixel32(x, y);
            const int d = channelDistance(a, e);
            // Faded to a quarter of its contrast, so that the red marks stand out.
            uint32_t faded = 0xFF000000;
            // A channel of 0 to 255 lands in 192 to 255, so it never carries into its neighbour:
            // 0x80 becomes 0xC0 + 0x20 = 0xE0.
            for (int shift : {16, 8, 0}) faded |= (0xC0 + ((e >> shift) & 0xFF) / 4) << shift;
            diff->setPixel32(x, y, d > tolerance ? 0xFFFF0000 : faded);
            if (d <= tolerance) continue;
            worst = std::max(worst, d);
            // Rows are walked from the top and each from the left, so this is the topmost
            // differing pixel, and the leftmost in its row.
            if (differing++ == 0) first = std::to_string(x) + "," + std::to_string(y);
        }
    if (differing == 0) return "";
    PngCodec::writeFile(*diff, (dir / (name + "-diff.png")).string());
    return std::to_string(differing) + " pixels differ by up to " + std::to_string(worst) + ", the first at " + first +
           "; see " + actualPath.string() + " and its -diff.png";
}

}  // namespace testsupport
