// Test helper of character creation: a started preloader of one edition on the virtual clock with
// the framework on a 1400 x 800 stage, the creation art module in the module domain, the text
// resources and the style set in place as the new-player road leaves them, and the stand-in server
// with the account "ana" logged in, whose user record the screen is given.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "edition/EditionId.h"
#include "flash/core/Function.h"
#include "flash/core/Player.h"
#include "flash/display/Stage.h"
#include "flash/external/RecordingPage.h"
#include "flash/system/ApplicationDomain.h"
#include "flash/ui/InputDriver.h"
#include "gameserver/GameServer.h"
#include "register/ICreationDesign.h"
#include "support/TestPaths.h"

namespace register_ {
class MainFigureView;
class TwoStepFigureView;
}

namespace creation_test {

// The create request's path on the stand-in.
inline constexpr const char* kCreatePath = "/br/s1/service/visualizeregister";
inline constexpr const char* kNovicePath = "/br/s1/service/updateplayernovice";

struct Texts {
    std::string names;     // below the content's "texts/"; "" for the edition's language
    std::string language;  // the same
    std::string filter = "zip_dirty.txt";
};

class CreationFixture {
public:
    // The platform "br" with the given site, played by the edition.
    explicit CreationFixture(edition::EditionId id = edition::EditionId::PortugueseA, const std::string& site = "br",
                             Texts texts = {});
    ~CreationFixture();
    CreationFixture(const CreationFixture&) = delete;
    CreationFixture& operator=(const CreationFixture&) = delete;

    // The creation UI module, loaded into the module domain as the road loads it.
    void loadArt(const std::string& movie = "");
    // The style set of the running edition, registered with the factory.
    void registerStyles();
    // A one-page screen added to the stage at its origin, with a completion callback that counts.
    std::shared_ptr<register_::MainFigureView> makeView(bool withCallback = true);
    // The running edition's screen as the road makes it, here the two-step one, added the same way.
    std::shared_ptr<register_::TwoStepFigureView> makeTwoStepView(bool withCallback = true);

    std::shared_ptr<flash::external::RecordingPage> attachPage();
    bool runUntil(const std::function<bool()>& done, double maxMs = 10000) { return player.runUntil(done, maxMs); }
    void advance(double ms) { player.advance(ms); }
    // A screenshot of the stage into the test output folder "creation".
    void shot(const std::string& name);
    void tapOn(const std::shared_ptr<flash::display::DisplayObject>& display);
    // The log lines of the preloader since the start.
    const std::vector<std::u16string>& traces() const { return traces_; }

    flash::Player player;
    std::unique_ptr<gameserver::GameServer> server;
    std::shared_ptr<flash::system::ApplicationDomain> domain;
    std::shared_ptr<flash::display::Stage> stage;
    std::shared_ptr<flash::Object> record;
    std::unique_ptr<flash::ui::InputDriver> input;
    std::vector<std::string> uncaught;
    int completions = 0;

private:
    std::shared_ptr<flash::Function> countingCallback(bool withCallback);
    testsupport::TempDir storage_;
    std::vector<std::u16string> traces_;
};

// A design of the screen that records what the shared steps do to it.
class FakeDesign : public register_::ICreationDesign {
public:
    std::u16string nameText() const override { return name; }
    void showMessage(const std::u16string& text) override { messages.push_back(text); }
    bool confirmEnabled() const override { return enabled; }
    void setConfirmEnabled(bool value) override { enabled = value; }
    int32_t selectedRole() const override { return role; }
    void characterCreated() override { ++created; }
    void handedOff() override { ++handed; }

    std::u16string name = u"Kora";
    int32_t role = 2;
    bool enabled = true;
    std::vector<std::u16string> messages;
    int created = 0;
    int handed = 0;
};

// The text of a language key of the running edition's language file.
std::u16string text(const char16_t* key);

}  // namespace creation_test
