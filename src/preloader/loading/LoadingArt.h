// What the loading screens share: their art classes made by name (the preloader's own, or a UI
// module's in the module domain), the requests for the modules that bring them, and their bars.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "flash/display/DisplayObjectContainer.h"

namespace flash::display {
class MovieClip;
}

namespace loading {

class LoadingArt {
public:
    LoadingArt() = delete;

    // A new instance of a class compiled into the preloader's own movie; none when it lacks it.
    static std::shared_ptr<flash::display::DisplayObject> ownArt(std::u16string_view name);
    // A new instance of a class of the module domain; none when the domain lacks it.
    static std::shared_ptr<flash::display::DisplayObject> moduleArt(std::u16string_view name);
    // Asks the download queue for a code module (kind 3) at priority 8. The queue may call back
    // before this returns, with or without the module.
    static void requestModule(const std::u16string& url, std::function<void()> done);

    // The named child of the container as T, or none.
    template <class T>
    static std::shared_ptr<T> child(const flash::display::DisplayObjectContainer* container, std::u16string_view name) {
        if (!container) return nullptr;
        return std::dynamic_pointer_cast<T>(container->getChildByName(std::u16string(name)));
    }
    // The clip on that frame and stopped: below 1 the first frame, beyond the last the last.
    static void stopAt(flash::display::MovieClip* clip, int32_t frame);
};

}  // namespace loading
