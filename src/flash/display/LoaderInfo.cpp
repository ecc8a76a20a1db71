/*
 * Keeps the record of one load and finds the movie that an object belongs to. Loader, as a friend,
 * writes the fields while a load goes on and calls reset between loads. It also calls noteBound,
 * which fills a table shared by all records, and of and ofClass search that table.
 */
#include "flash/display/LoaderInfo.h"

#include <map>

#include "flash/core/Registration.h"
#include "flash/display/DisplayObject.h"
#include "flash/display/Loader.h"
#include "flash/swf/ArtBuilder.h"
#include "flash/swf/MovieDefinition.h"

namespace flash::display {
namespace {

// Which movie bound a class record last; entries of movies that are gone simply expire.
std::map<const ClassInfo*, std::weak_ptr<LoaderInfo>>& boundBy() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialized. The weak values let a record be freed while its classes are still listed.
    static std::map<const ClassInfo*, std::weak_ptr<LoaderInfo>> table;
    return table;
}

Error notLoaded() {
    return Error(u"Error #2099: The loading object is not sufficiently loaded to provide this information.", 2099);
}

}  // namespace

int32_t LoaderInfo::swfVersion() const {
    if (!movie_) throw notLoaded();
    return movie_->header().version;
}

uint32_t LoaderInfo::actionScriptVersion() const {
    if (!movie_) throw notLoaded();
    return static_cast<uint32_t>(movie_->actionScriptVersion());
}

std::shared_ptr<LoaderInfo> LoaderInfo::of(const Object& object) {
    if (const auto* d = dynamic_cast<const DisplayObject*>(&object))
        if (auto info = std::dynamic_pointer_cast<LoaderInfo>(d->loaderInfo())) return info;
    // Reached for objects that are not display objects, and for display objects that have no
    // LoaderInfo.
    return ofClass(object.classInfo());
}

std::shared_ptr<LoaderInfo> LoaderInfo::ofClass(const ClassInfo& cls) {
    auto it = boundBy().find(&cls);
    // Uses find so that a lookup adds no entry; an expired entry gives null just as an absent one
    // does.
    return it == boundBy().end() ? nullptr : it->second.lock();
}

// The address, domain, back link and uncaught error listeners survive. Parameters are replaced,
// not emptied, so an object handed out earlier keeps its contents.
void LoaderInfo::reset() {
    content_.reset();
    contentType_.clear();
    bytesLoaded_ = bytesTotal_ = 0;
    parameters_ = newObject();
    movie_.reset();
    art_.reset();
}

void LoaderInfo::noteBound(const std::shared_ptr<LoaderInfo>& info, const std::vector<std::shared_ptr<ClassInfo>>& classes) {
    // Assignment lets the latest movie win when a class is bound again.
    for (const auto& c : classes) boundBy()[c.get()] = info;
}

namespace {
const auto registration = Registration<LoaderInfo>(u"flash.display.LoaderInfo", u"flash.events.EventDispatcher")
                              .noConstructor()
                              .getter(u"content", &LoaderInfo::content)
                              .getter(u"loader", &LoaderInfo::loader)
                              .getter(u"contentType", &LoaderInfo::contentType)
                              .getter(u"bytesLoaded", &LoaderInfo::bytesLoaded)
                              .getter(u"bytesTotal", &LoaderInfo::bytesTotal)
                              .getter(u"url", &LoaderInfo::url)
                              .getter(u"parameters", &LoaderInfo::parameters)
                              .getter(u"applicationDomain", &LoaderInfo::applicationDomain)
                              .getter(u"swfVersion", &LoaderInfo::swfVersion)
                              .getter(u"actionScriptVersion", &LoaderInfo::actionScriptVersion)
                              .getter(u"uncaughtErrorEvents", &LoaderInfo::uncaughtErrorEvents);
}  // namespace

}  // namespace flash::display
