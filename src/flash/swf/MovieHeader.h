// The movie's file header and frame header: form, version, length, stage size, frame rate, frames.
#pragma once
#include <cstdint>

#include "flash/swf/Records.h"

namespace flash::swf {

// FWS stores the body as is, CWS as a zlib stream from byte 8, ZWS as raw LZMA from byte 17.
enum class Form : uint8_t { Uncompressed, Zlib, Lzma };

struct MovieHeader {
    Form form = Form::Uncompressed;
    uint8_t version = 10;
    uint32_t fileLength = 0;  // uncompressed length with the 8-byte header; the writer sets it
    Rect frameSize;           // twips
    uint16_t frameRate = 24 << 8;  // 8.8 fixed point
    uint16_t frameCount = 1;

    double framesPerSecond() const { return frameRate / 256.0; }
    double width() const { return (frameSize.xMax - frameSize.xMin) / double(kTwipsPerPixel); }
    double height() const { return (frameSize.yMax - frameSize.yMin) / double(kTwipsPerPixel); }
    bool operator==(const MovieHeader&) const = default;
};

}  // namespace flash::swf
