// Compares a rendered picture with the one reviewed by eye and kept beside the test.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "flash/display/BitmapData.h"

namespace testsupport {

// The largest difference of one channel (alpha, red, green, blue) between two pixels.
int channelDistance(uint32_t a, uint32_t b);

// "" when every channel of every pixel lies within `tolerance` of the reviewed PNG. Otherwise what
// differs, and the actual picture ("<name>.png") and a diff ("<name>-diff.png": differing pixels
// red over a faded copy of the reviewed one) go to the output folder `outputName`.
std::string differsFromPicture(const flash::display::BitmapData& actual, const std::filesystem::path& reviewed,
                               const std::string& outputName, int tolerance = 3);

}  // namespace testsupport
