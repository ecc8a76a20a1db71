// The client boot, the last stage of both launch roads: downloads the game client's code module and
// the UI configuration pack, hands the pack's style documents to the component factory, starts the
// client by name and mirrors its start-up on a progress panel until its core is ready. A watchdog
// asks the page to refresh once the progress has stood still too long; a client that cannot be
// started is reported and tried a few times more, then the edition's error text stays on screen.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "edition/PreloaderRun.h"
#include "edition/ResetRegistry.h"
#include "flash/core/ClassInfo.h"
#include "flash/core/Function.h"
#include "flash/core/Object.h"
#include "flash/display/Stage.h"
#include "flash/text/TextField.h"
#include "flash/utils/ByteArray.h"
#include "flash/xml/XML.h"
#include "preloader/UiConfigPack.h"

namespace flash::events {
class Event;
}
namespace com::jostrel::loader::data {
class LoaderInfo;
}

namespace preloader {

class ClientProgress;

class NormalLuncher : public flash::Object {
public:
    using Info = std::shared_ptr<com::jostrel::loader::data::LoaderInfo>;

    inline static const std::u16string UIMODULE_NAME = u"mainloading";
    inline static const std::u16string CORE_CODE = u"2.png";
    inline static const std::u16string KAVOR_CLASS_PATH = u"kavor.lunch.Kavor";
    inline static const std::u16string CONFIG_PARSER_CLASS = u"kavor.lunch.ConfigParaser";
    inline static const std::u16string STARTUP_LOADER_CLASS = u"kavor.lunch.StartupResourcesLoader";
    inline static const std::u16string UIMODULE_TYPES_CLASS = u"kavor.datas.UIModuleTypes";
    inline static const std::u16string CORE_SETUP_LOAD_COMPLETE = u"coreSetupLoadComplete";

    // The progress stands still longer than this, and the watchdog asks the page to refresh.
    static constexpr int32_t STALL_MS = 30000;
    // Starts of a client that fails before its error text stays on screen: a repeated start
    // that fails again would report for ever.
    static constexpr int32_t START_ATTEMPTS = 3;
    // The total in sixteenths of 100: the code module 6, the pack 1.
    static constexpr double MODULE_SHARE = 6.0 / 16 * 100;
    static constexpr double PACK_SHARE = 1.0 / 16 * 100;
    static constexpr double CLIENT_BASE = MODULE_SHARE + PACK_SHARE;

    enum class State { Idle, CodeModule, Pack, Unpacking, Mirroring, Done, GivenUp };

    NormalLuncher();
    ~NormalLuncher() override;

    // Stores the five, switches the local file store by the runtime's version where the edition
    // does, and requests the code module; the rest follows from callbacks and frames.
    void lunch(const std::shared_ptr<flash::xml::XML>& config, const std::shared_ptr<flash::Object>& userInfo,
               const std::shared_ptr<flash::display::Stage>& stage, const std::shared_ptr<flash::Object>& maxLoading,
               const std::shared_ptr<flash::Function>& callback = nullptr);
    // The shown total: 0 or less gives 1, 100 or more 99.
    int32_t checkNumber(int32_t num) const;
    // The stall watchdog, given a whole total; fires once per boot.
    void timeRefresh(int32_t objPro);

    // A class of the client by full name in the module domain; ReferenceError when it is not there.
    static std::shared_ptr<flash::ClassInfo> clientClass(std::u16string_view name);
    // The addresses of the two files.
    static std::u16string codeAddress();
    static std::u16string packAddress();

    // The download queue's callbacks: a request record, and for completions the content.
    void __moduleProgressHandler(const Info& info);
    void __loadeCompleteHandler(const Info& info, const flash::Value& content);
    void onLoadZipProgress(const Info& info);
    void onLoadZipComplete(const Info& info, const flash::Value& content);

    // Where the boot stands, for the launcher's tests.
    State state() const { return state_; }
    int32_t failedStarts() const { return failedStarts_; }
    bool watchdogFired() const { return _isOpenWeb; }
    // The error text left on the stage after the last failed start; none before.
    const std::shared_ptr<flash::text::TextField>& errorText() const { return errorText_; }

private:
    void checkLoaderSaving();
    void start();
    void loadPack();
    void unzipFile(const std::shared_ptr<flash::utils::ByteArray>& body);
    void setupDocuments(const UiConfigPack::Documents& documents);
    void startClient();
    void updateProgress(double total);
    void showItem(double fraction, const std::u16string& file);
    void __enterFrameHandler(flash::events::Event& event);
    void __startupCompleteHandler(flash::events::Event& event);
    // The error path: a report, the store's copy of the module (and of a damaged pack) forgotten,
    // and a new start, or, after the last one, the error text.
    void failStart(bool packDamaged);
    void giveUp();
    void showErrorText();
    void removeFrameHandler();
    void stop();
    void panel(std::u16string_view member, std::initializer_list<flash::Value> args);
    std::shared_ptr<flash::Function> queueCallback(void (NormalLuncher::*complete)(const Info&, const flash::Value&));
    std::shared_ptr<flash::Function> queueCallback(void (NormalLuncher::*progress)(const Info&));
    std::shared_ptr<flash::Object> startupInstance() const;

    std::shared_ptr<flash::xml::XML> _config;
    std::shared_ptr<flash::Object> _userInfo;
    std::shared_ptr<flash::display::Stage> _stage;
    std::shared_ptr<flash::Object> _maxLoading;
    std::shared_ptr<flash::Function> _callback;
    std::shared_ptr<flash::ClassInfo> _startupLoader;
    std::shared_ptr<flash::Object> _proObj;
    std::optional<double> _preTotalPro;
    std::optional<flash::Value> _preSubPro;
    std::optional<flash::Value> _preSubProName;
    std::optional<int32_t> _prePro;
    int32_t _preTime = 0;
    bool _isOpenWeb = false;
    std::vector<int32_t> _loaderSavingCloseList{21};

    State state_ = State::Idle;
    int32_t failedStarts_ = 0;
    bool packAnew_ = false;  // the pack was damaged: the next request skips every copy of it
    // The stage's frames, the client's announcement and the error text on the stage.
    edition::RunHold frames_, clientComplete_, errorShown_;
    std::unique_ptr<UiConfigPack> pack_;
    std::unique_ptr<ClientProgress> clientProgress_;
    std::shared_ptr<flash::text::TextField> errorText_;
    std::shared_ptr<NormalLuncher> self_;  // alive from lunch until the boot ends
    edition::ResetRegistry::Entry reset_;
};

}  // namespace preloader
