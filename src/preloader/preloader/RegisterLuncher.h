// The new-player road: loads the creation files behind the small loading view, sets up the text
// resources and the creation style set, shows the creation screen on a black backdrop while the
// client preloads, then boots the client with the progress panel inside the screen and tears the
// screen down once the client's core is ready.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "edition/ResetRegistry.h"
#include "flash/core/Function.h"
#include "flash/core/Object.h"
#include "flash/display/Shape.h"
#include "flash/display/Stage.h"
#include "flash/xml/XML.h"

namespace com::jostrel::loader::data {
class LoaderInfo;
}
namespace loading {
class SmallLoading;
}

namespace preloader {

class RegisterLuncher : public flash::Object {
public:
    inline static const std::u16string UIMODULE_NAME = u"mainloadingii";
    // The creation screen, by name: each lineage registers its own design under it.
    inline static const std::u16string CREATION_VIEW_CLASS = u"register.MainFigureView";

    enum class State { Idle, LoadingFiles, WaitingForView, Creating, Booting, TornDown };

    // One creation file: its address, loader kind and, once it has reported, its text ("" for a
    // file that failed or came back empty; the module keeps none). The road waits for every file
    // as long as the queue takes: a stalled transfer fails there, after the queue's retries.
    struct File {
        std::u16string address;
        int32_t kind = 0;
        bool withQuery = false;  // the text kinds carry the start's rnd
        bool reported = false;
        std::u16string text;
        std::shared_ptr<flash::Function> complete;  // its own: it knows which file reported
    };

    ~RegisterLuncher() override;

    // Starts the road; the road keeps itself alive until unload.
    void lunch(const std::shared_ptr<flash::xml::XML>& config, const std::shared_ptr<flash::Object>& userInfo,
               const std::shared_ptr<flash::display::Stage>& stage);
    // The creation screen's completion: the panel goes inside the screen and the client boots.
    void lunchMaxLoadingII();
    // The boot's completion: the screen and its backdrop go.
    void unload();

    // The small view's value for a report of a file while `finished` of `needed` files are done:
    // the file's own fraction scaled by the finished share, from 50; 0 when it is no finite number.
    static int32_t registerProgress(double bytesLoaded, double bytesTotal, int32_t finished, int32_t needed);
    // The word filter's trim switch that the config gives the site: the last of its NODE elements
    // at any depth decides, by its first SWITCHS child's FILTER_TRIM; none when no NODE names it.
    static std::optional<bool> siteFilterTrim(const flash::xml::XML& config, std::u16string_view site);

    // Where the road stands, for the launcher's tests.
    State state() const { return state_; }
    int32_t finishedCount() const { return finished_; }
    int32_t neededCount() const { return needed_; }
    const std::vector<File>& files() const { return files_; }
    const std::shared_ptr<flash::display::Shape>& backdrop() const { return _backGround; }
    const std::shared_ptr<flash::display::DisplayObject>& creationView() const { return _mainView; }

private:
    void loadResources();
    void onSingleLoadComplete(size_t file, const flash::Value& content);
    void onRegisterLoadProgress(const std::shared_ptr<com::jostrel::loader::data::LoaderInfo>& info);
    void fileDone(File& file, std::u16string text);
    void parseResources();
    void readFilterTrim() const;
    void showRegisterView();
    void stop();
    std::shared_ptr<flash::Function> step(void (RegisterLuncher::*member)(), int length = 0);

    std::shared_ptr<flash::xml::XML> _config;
    std::shared_ptr<flash::Object> _userInfo;
    std::shared_ptr<flash::display::Stage> _stage;
    std::shared_ptr<loading::SmallLoading> _loadingView;
    std::vector<File> files_;
    int32_t finished_ = 0;
    int32_t needed_ = 0;
    std::shared_ptr<flash::display::Shape> _backGround;
    std::shared_ptr<flash::display::DisplayObject> _mainView;
    std::shared_ptr<flash::Function> progress_;

    State state_ = State::Idle;
    std::shared_ptr<RegisterLuncher> self_;  // alive from lunch until unload
    edition::ResetRegistry::Entry reset_;
};

}  // namespace preloader
