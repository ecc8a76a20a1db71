// Test helper for the UI controls: a player, a stage without scaling, the framework set up as the
// launcher sets it up, a domain holding the preloader's classes and the stand-in UI art, and the
// stand-in style document handed to the component factory.
#pragma once
#include <memory>
#include <string>

#include "com/jostrel/ui/ComponentFactory.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Player.h"
#include "flash/display/Stage.h"
#include "flash/system/ApplicationDomain.h"
#include "flash/ui/InputDriver.h"
#include "flash/xml/XML.h"
#include "standin/art/DialogArt.h"
#include "standin/art/DialogModule.h"

namespace controls_test {

class ControlsScreen {
public:
    explicit ControlsScreen(const edition::Edition& edition = edition::Editions::base(), int32_t width = 800,
                            int32_t height = 480) {
        edition::RunningPreloader::start(edition);
        stage = flash::display::Stage::current();
        stage->setScaleMode(u"noScale");
        stage->setSurfaceSize(width, height);
        standin::art::installDialogModule(stage);
        factory = com::jostrel::ui::ComponentFactory::Instance();
    }
    ~ControlsScreen() {
        edition::RunningPreloader::start(edition::Editions::base());
        flash::system::ApplicationDomain::setCurrentDomain(nullptr);
    }
    ControlsScreen(const ControlsScreen&) = delete;
    ControlsScreen& operator=(const ControlsScreen&) = delete;

    // The object that the factory builds from a style or class name, as the type asked for.
    template <class T>
    std::shared_ptr<T> make(const std::u16string& style) {
        return std::dynamic_pointer_cast<T>(factory->creat(style));
    }
    // A style document of the test's own, in the same model.
    void addStyles(const std::u16string& document) { factory->setup(flash::xml::XML::parse(document)); }

    flash::Player player;
    std::shared_ptr<flash::display::Stage> stage;
    std::shared_ptr<com::jostrel::ui::ComponentFactory> factory;
    flash::ui::InputDriver input;
};

}  // namespace controls_test
