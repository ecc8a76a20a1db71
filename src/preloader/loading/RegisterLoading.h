// The register loading view: a clip of one frame per percent on the stage's top layer, centred
// over a near-transparent blocking background (ILoadingView).
#pragma once
#include <cstdint>
#include <memory>

#include "edition/PreloaderRun.h"
#include "flash/core/Function.h"
#include "flash/display/Sprite.h"

namespace flash::display {
class MovieClip;
}

namespace loading {

class RegisterLoading : public flash::display::Sprite {
public:
    // Made and built on first use; exit and dispose clear it.
    static std::shared_ptr<RegisterLoading> instance();

    void show();
    void hide();
    // The clip on frame value, stopped (clamped to its frames).
    void setProgress(int32_t value);
    void exit(const std::shared_ptr<flash::Function>& callback = nullptr, const flash::Value& args = flash::null);
    void dispose();

    const std::shared_ptr<flash::display::MovieClip>& loadingMc() const { return _loadingMc; }

protected:
    void initialize() override;

private:
    std::shared_ptr<flash::display::MovieClip> _loadingMc;
    edition::RunHold onStage_;  // shown: it leaves its layer when the run ends
};

}  // namespace loading
