// The movie loader: loads a movie or a picture from an address or from bytes, always
// asynchronously, binds the movie's code into an application domain and shows its root.
#pragma once
#include <cstdint>
#include <memory>

#include "flash/display/DisplayObjectContainer.h"
#include "flash/display/LoaderInfo.h"
#include "flash/events/UncaughtErrorEvent.h"
#include "flash/net/URLLoader.h"
#include "flash/net/URLRequest.h"
#include "flash/system/LoaderContext.h"
#include "flash/utils/ByteArray.h"

namespace flash::events {
class ErrorEvent;
class HTTPStatusEvent;
class ProgressEvent;
}  // namespace flash::events

namespace flash::display {

class Loader : public DisplayObjectContainer {
public:
    ~Loader() override;

    std::shared_ptr<DisplayObject> content() const { return content_; }
    std::shared_ptr<LoaderInfo> contentLoaderInfo() const { return info_; }
    // Errors of the loaded movie that its own record let pass.
    std::shared_ptr<events::UncaughtErrorEvents> uncaughtErrorEvents() const { return uncaught_; }

    // Both unload what was loaded before; every outcome arrives later as events of
    // contentLoaderInfo, never inside the call.
    void load(const std::shared_ptr<net::URLRequest>& request,
              const std::shared_ptr<system::LoaderContext>& context = nullptr);
    // A movie with code loads from bytes only with allowCodeImport; else "securityError".
    void loadBytes(const std::shared_ptr<utils::ByteArray>& bytes,
                   const std::shared_ptr<system::LoaderContext>& context = nullptr);
    // Takes the content away ("unload" when there was some); a load under way stops.
    void unload();
    // The same after stopping the content: its clips stop and its objects lose their listeners.
    void unloadAndStop(bool gc = true);
    // Stops a load under way.
    void close();

protected:
    void initialize() override;

private:
    void begin();
    void deliver(std::vector<uint8_t> bytes, std::shared_ptr<system::LoaderContext> context, bool fromBytes);
    void deliverMovie(std::vector<uint8_t> bytes, const std::shared_ptr<system::LoaderContext>& context, bool fromBytes);
    void deliverPicture(const std::vector<uint8_t>& bytes, const std::shared_ptr<system::LoaderContext>& context);
    void show(const std::shared_ptr<DisplayObject>& content, const std::shared_ptr<system::LoaderContext>& context);
    void failIo(const std::u16string& text, int32_t id);
    std::shared_ptr<system::ApplicationDomain> domainFor(const std::shared_ptr<system::LoaderContext>& context) const;
    void takeParameters(const std::shared_ptr<system::LoaderContext>& context);
    void cancel();

    void onHttpProgress(events::ProgressEvent& e);
    void onHttpStatus(events::HTTPStatusEvent& e);
    void onHttpComplete(events::Event& e);
    void onHttpError(events::ErrorEvent& e);

    std::shared_ptr<LoaderInfo> info_;
    std::shared_ptr<DisplayObject> content_;
    std::weak_ptr<DisplayObjectContainer> contentParent_;  // the loader, or the context's requested parent
    std::shared_ptr<events::UncaughtErrorEvents> uncaught_ = std::make_shared<events::UncaughtErrorEvents>();
    std::shared_ptr<net::URLLoader> http_;
    std::shared_ptr<system::LoaderContext> httpContext_;
    uint64_t generation_ = 0;  // a newer load, unload or close makes pending work stale
};

}  // namespace flash::display
