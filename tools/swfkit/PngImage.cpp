/*
 * Decodes a PNG with libpng's simplified API in two steps: the header gives the size, then the
 * pixels fill a buffer of that size.
 */
#include "PngImage.h"

#include <png.h>

#include <cstring>
#include <stdexcept>

namespace swfkit {

PngImage PngImage::read(const std::filesystem::path& file) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        throw std::runtime_error("cannot read PNG " + file.string() + ": " + image.message);
    // Must be set before PNG_IMAGE_SIZE, which depends on it; libpng converts other pixel layouts
    // to this one.
    image.format = PNG_FORMAT_RGBA;
    PngImage out;
    out.width = image.width;
    out.height = image.height;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows without padding.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        throw std::runtime_error("cannot decode PNG " + file.string() + ": " + message);
    }
    return out;
}

}  // namespace swfkit
