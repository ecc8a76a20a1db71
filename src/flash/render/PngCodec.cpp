/*
 * Reads and writes PNG through libpng's simplified image interface. decode() checks the signature,
 * reads the header, tests the size and only then allocates and fills the pixels; encode() unpacks
 * the bitmap into plain colour bytes and compresses them in memory. Failure is null from decode()
 * and an empty vector from encode(), which writeFile() turns into an IOError.
 */
#include "flash/render/PngCodec.h"

#include <png.h>

#include <cstring>
#include <fstream>

#include "flash/core/Error.h"
#include "flash/core/Utf8.h"

namespace flash::render {

bool PngCodec::looksLikePng(const uint8_t* data, size_t size) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return data && size >= 8 && std::memcmp(data, signature, 8) == 0;
}

std::shared_ptr<display::BitmapData> PngCodec::decode(const uint8_t* data, size_t size) {
    if (!looksLikePng(data, size)) return nullptr;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return nullptr;
    // The size is known from the header alone, so an oversized image is refused before memory is
    // reserved for its pixels. The read state must be freed on this early way out.
    if (!display::BitmapData::validSize(image.width, image.height)) {
        png_image_free(&image);
        return nullptr;
    }
    // BGRA bytes are 0xAARRGGBB words on the little-endian machines we run on.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    return display::BitmapData::fromPixels(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height), true,
                                           pixels.data());
}

std::vector<uint8_t> PngCodec::encode(const display::BitmapData& bitmap) {
    const PixelView v = bitmap.pixels();
    const bool alpha = bitmap.transparent();
    const size_t channels = alpha ? 4 : 3;
    std::vector<uint8_t> raw(static_cast<size_t>(v.width) * v.height * channels);
    size_t k = 0;
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x) {
            // PNG stores straight colours, so a premultiplied 0x80400000 becomes 0x80800000. An
            // opaque pixel is the same in both forms.
            const uint32_t p = alpha ? unpremultiply(v.row(y)[x]) : v.row(y)[x];
            raw[k++] = static_cast<uint8_t>(p >> 16);
            raw[k++] = static_cast<uint8_t>(p >> 8);
            raw[k++] = static_cast<uint8_t>(p);
            if (alpha) raw[k++] = static_cast<uint8_t>(p >> 24);
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(v.width);
    image.height = static_cast<png_uint_32>(v.height);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t bytes = 0;
    // With no buffer the first call only computes the size needed; the second writes, and the
    // vector is cut to the bytes reported.
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, raw.data(), 0, nullptr)) return {};
    std::vector<uint8_t> out(bytes);
    if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, raw.data(), 0, nullptr)) return {};
    out.resize(bytes);
    return out;
}

void PngCodec::writeFile(const display::BitmapData& bitmap, const std::string& path) {
    const auto bytes = encode(bitmap);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // Encoding comes before the file is opened, and its failure raises the same error as a file
    // that will not open.
    if (bytes.empty() || !file) throw IOError(u"Error #2038: File I/O Error. " + fromUtf8(path), 2038);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw IOError(u"Error #2038: File I/O Error. " + fromUtf8(path), 2038);
}

}  // namespace flash::render
