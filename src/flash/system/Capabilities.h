// What the runtime reports about itself and the device: its version text, the operating system's
// name and the screen resolution. The app sets the screen from its display; tests set any value.
#pragma once
#include <cstdint>
#include <string>

namespace flash::system {

class Capabilities {
public:
    // Platform letters, a blank and four numbers separated by commas ("AND 32,0,0,0").
    static const std::u16string& version();
    static const std::u16string& os();
    static int32_t screenResolutionX();
    static int32_t screenResolutionY();

    static void setVersion(std::u16string version);
    static void setOs(std::u16string os);
    static void setScreenResolution(int32_t width, int32_t height);
};

}  // namespace flash::system
