/*
 * Decodes a JPEG held in memory into an opaque bitmap with libjpeg. decode checks the leading
 * bytes, lets decodeInto fill a pixel vector, then builds the BitmapData; failures reported by
 * decodeInto become a null result. libjpeg reports fatal errors through a callback that must not
 * return, so onError jumps back into decodeInto.
 */
#include "flash/render/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace flash::render {
namespace {

// base must stay the first member: libjpeg hands back a pointer to it, which onError casts to the
// whole struct.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Drops warnings and trace messages; after a warning, such as for data that ends early, libjpeg
// carries on decoding.
void silent(j_common_ptr, int) {}

// Runs the decode in a frame without C++ objects that need unwinding: longjmp skips destructors.
bool decodeInto(const uint8_t* data, size_t size, std::vector<uint32_t>& pixels, int32_t& width, int32_t& height) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = silent;
    // Returns 0 when first called and 1 after onError jumps here. The pixel vector belongs to the
    // caller, so its destructor still runs.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    // The size from the header is tested before decompression starts and before the pixel vector
    // is sized from it.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        !display::BitmapData::validSize(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_BGRA;  // 0xAARRGGBB words on little-endian machines
    jpeg_start_decompress(&info);
    width = static_cast<int32_t>(info.output_width);
    height = static_cast<int32_t>(info.output_height);
    if (!display::BitmapData::validSize(width, height) || info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    pixels.resize(static_cast<size_t>(width) * height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(&pixels[static_cast<size_t>(info.output_scanline) * width]);
        jpeg_read_scanlines(&info, &row, 1);
    }
    // Finishing requires that all scanlines have been read, which the loop above ensures.
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool JpegCodec::looksLikeJpeg(const uint8_t* data, size_t size) {
    return data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

std::shared_ptr<display::BitmapData> JpegCodec::decode(const uint8_t* data, size_t size) {
    if (!looksLikeJpeg(data, size)) return nullptr;
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    if (!decodeInto(data, size, pixels, width, height)) return nullptr;
    // JPEG carries no transparency, so alpha is set to full in each pixel to match the opaque
    // bitmap.
    for (auto& p : pixels) p |= 0xFF000000;
    return display::BitmapData::fromPixels(width, height, false, pixels.data());
}

}  // namespace flash::render
