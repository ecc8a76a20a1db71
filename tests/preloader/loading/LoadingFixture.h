// Test helper of the loading screens: a started preloader of one edition on the virtual clock,
// one domain for the preloader's classes, its own art and the modules (as a started preloader
// has it), the framework set up on a stage of the given size, and the download queue answered by
// the host's cache hooks stood in, which hold the stand-in server's loading modules.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "edition/EditionId.h"
#include "flash/core/Function.h"
#include "flash/core/Player.h"
#include "flash/display/Stage.h"
#include "flash/system/ApplicationDomain.h"
#include "flash/ui/InputDriver.h"
#include "support/LoaderHooksStandIn.h"
#include "support/TestPaths.h"

namespace loading_test {

class LoadingFixture {
public:
    explicit LoadingFixture(edition::EditionId id = edition::EditionId::PortugueseA, int32_t width = 1000,
                            int32_t height = 600);
    ~LoadingFixture();
    LoadingFixture(const LoadingFixture&) = delete;
    LoadingFixture& operator=(const LoadingFixture&) = delete;

    // The addresses at which the screens ask for their modules.
    static std::u16string mainloadingUrl();
    static std::u16string mainloadingiiUrl();
    static std::u16string frames18Url();
    // The queue finds these modules (the stand-in server's bytes) in the host's cache.
    void holdModules();
    // Loads a module ("mainloading.swf", "mainloadingii.swf", "18.png") into the module domain now,
    // as the launcher has done before a screen is made.
    void loadModule(const std::string& file);
    // The art compiled into the preloader's own movie.
    void loadOwnArt();

    void advance(double ms) { player.advance(ms); }
    bool runUntil(const std::function<bool()>& done, double maxMs = 5000) { return player.runUntil(done, maxMs); }
    // A screenshot of the stage into the test output folder "loading_screens".
    void shot(const std::string& name);
    // A tap at the middle of the display as the stage shows it.
    void tapOn(const std::shared_ptr<flash::display::DisplayObject>& display);
    // Pointer moves, presses and releases at stage coordinates.
    flash::ui::InputDriver& input() { return *input_; }

    testsupport::TempDir storage;
    flash::Player player;
    testsupport::LoaderHooksStandIn hooks;
    std::shared_ptr<flash::system::ApplicationDomain> domain;
    std::shared_ptr<flash::display::Stage> stage;
    std::vector<std::string> uncaught;

private:
    void loadBytes(const std::string& bytes, const std::u16string& probe);
    std::unique_ptr<flash::ui::InputDriver> input_;
};

// The text of a clip's text field, "<none>" without one.
std::u16string textOf(const flash::display::DisplayObjectContainer* clip, const char16_t* field);
// The frame of a clip's bar (progressBarMc or childProgressBarMc), 0 without one.
int32_t barFrame(const flash::display::DisplayObjectContainer* clip, const char16_t* bar);

// A callback that counts its calls and keeps the last argument.
struct Calls {
    std::shared_ptr<flash::Function> fn();
    int count = 0;
    flash::Value last;
};

}  // namespace loading_test
