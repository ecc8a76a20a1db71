// Test helpers of the loader tests: the native code of the test modules (library "test-loader"),
// the movies built from movies/, a recorder of queue callbacks and a fixture on the virtual clock
// with the host's hooks stood in.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/jostrel/loader/data/LoaderInfo.h"
#include "edition/EditionId.h"
#include "flash/core/Function.h"
#include "flash/core/Player.h"
#include "flash/display/Sprite.h"
#include "flash/events/EventDispatcher.h"
#include "flash/utils/ByteArray.h"
#include "support/LoaderHooksStandIn.h"
#include "support/TestPaths.h"

namespace loader_standins {

class ModuleRoot : public flash::display::Sprite {};
class Widget : public flash::display::Sprite {};

// The bytes of movies/<name>.swf as the build wrote them.
std::string builtMovie(const std::string& name);
std::shared_ptr<flash::utils::ByteArray> bytesOf(const std::string& bytes);
// zlib data of the text, as kind-5 files come.
std::string zlibOf(const std::string& text);
// A small PNG picture.
std::string picture(int width = 3, int height = 2);

// Notes every callback of the queue as "<name> <content>", content "none", "bytes:<text>",
// "text:<text>", "object" or "error".
class Recorder {
public:
    std::shared_ptr<flash::Function> complete(const std::string& name);
    std::shared_ptr<flash::Function> error(const std::string& name);
    std::shared_ptr<flash::Function> progress(const std::string& name);
    // The content and record of the last completion of that name.
    flash::Value contentOf(const std::string& name) const;
    std::shared_ptr<com::jostrel::loader::data::LoaderInfo> infoOf(const std::string& name) const;

    std::vector<std::string> events;

private:
    struct Last {
        std::string name;
        flash::Value content;
        std::shared_ptr<com::jostrel::loader::data::LoaderInfo> info;
    };
    std::vector<Last> last_;
};

// A started preloader of one edition on the virtual clock: the client base "http://h/", a module
// domain, the host's hooks stood in, and the local store off unless a test opens it.
class LoaderFixture {
public:
    explicit LoaderFixture(edition::EditionId id = edition::EditionId::PortugueseA);
    ~LoaderFixture();
    void start(edition::EditionId id);
    // A store that caches, as in a run after the first.
    void openStore();
    // Runs the loop for ms of virtual time.
    void advance(double ms) { player.advance(ms); }

    // How an object loader ended the load that start began: its "complete" events (after the loop
    // ran on a while), whether one came inside start, and the value of the last.
    struct Ending {
        int completes = 0;
        bool inside = false;
        flash::Value data;
    };
    Ending runLoad(flash::events::EventDispatcher& loader, const std::function<void()>& start);

    static std::u16string at(const std::u16string& path) { return u"http://h/" + path; }

    testsupport::TempDir storage;
    flash::Player player;
    testsupport::LoaderHooksStandIn hooks;
    Recorder record;
    std::vector<std::string> uncaught;
};

}  // namespace loader_standins
