// What a movie loader knows about what it loaded: progress, type, the movie's version, domain and
// parameters, its content, and the events of the load ("open", "progress", "init", "complete",
// "ioError", "securityError", "httpStatus", "unload").
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flash/events/EventDispatcher.h"
#include "flash/events/UncaughtErrorEvent.h"
#include "flash/system/ApplicationDomain.h"

namespace flash::swf {
class ArtBuilder;
class MovieDefinition;
}  // namespace flash::swf

namespace flash::display {

class DisplayObject;
class Loader;

class LoaderInfo : public events::EventDispatcher {
public:
    std::shared_ptr<DisplayObject> content() const { return content_.lock(); }
    std::shared_ptr<Loader> loader() const { return loader_.lock(); }
    // "application/x-shockwave-flash", "image/png", "image/jpeg"; "" until the type is known.
    const std::u16string& contentType() const { return contentType_; }
    uint32_t bytesLoaded() const { return bytesLoaded_; }
    uint32_t bytesTotal() const { return bytesTotal_; }
    const std::u16string& url() const { return url_; }
    // The movie's parameters: an object of name-value pairs, empty when none were given.
    std::shared_ptr<Object> parameters() const { return parameters_; }
    std::shared_ptr<system::ApplicationDomain> applicationDomain() const { return domain_; }
    // The movie's version byte and script version (2 or 3); Error #2099 before a movie has loaded.
    int32_t swfVersion() const;
    uint32_t actionScriptVersion() const;
    // Errors that the movie's code let escape, before they reach the loader's own dispatcher.
    std::shared_ptr<events::UncaughtErrorEvents> uncaughtErrorEvents() const { return uncaught_; }

    // The loaded movie, for its native code (the constant pool through which it names the
    // operations it calls); null for pictures and before the load.
    std::shared_ptr<const swf::MovieDefinition> movie() const { return movie_; }

    // The record of the movie that an object belongs to: a display object's movie, else the movie
    // whose code bound the object's class most recently; null when there is none.
    static std::shared_ptr<LoaderInfo> of(const Object& object);
    static std::shared_ptr<LoaderInfo> ofClass(const ClassInfo& cls);

private:
    friend class Loader;
    void reset();
    // Notes the movie that bound these classes, for ofClass.
    static void noteBound(const std::shared_ptr<LoaderInfo>& info, const std::vector<std::shared_ptr<ClassInfo>>& classes);

    std::weak_ptr<Loader> loader_;
    std::weak_ptr<DisplayObject> content_;
    std::u16string contentType_;
    std::u16string url_;
    uint32_t bytesLoaded_ = 0;
    uint32_t bytesTotal_ = 0;
    std::shared_ptr<Object> parameters_ = newObject();
    std::shared_ptr<system::ApplicationDomain> domain_;
    std::shared_ptr<const swf::MovieDefinition> movie_;
    std::shared_ptr<swf::ArtBuilder> art_;
    std::shared_ptr<events::UncaughtErrorEvents> uncaught_ = std::make_shared<events::UncaughtErrorEvents>();
};

}  // namespace flash::display
