/*
 * Keeps the record of one download request and exposes it to the script runtime under its class
 * name. The constructor and dispose() both draw an id from one shared counter, so a record that is
 * disposed and reused gets a different id from the one it had before. Members found in all
 * editions are registered in one chain. The version members are added afterwards through accessors
 * that ask the running edition at the moment of use, because registration happens once, at static
 * initialisation.
 */
#include "com/jostrel/loader/data/LoaderInfo.h"

#include "com/jostrel/loader/DataAnalyzer.h"
#include "edition/AbsentMember.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Registration.h"

namespace com::jostrel::loader::data {
namespace {

const char16_t* const kClassName = u"com.jostrel.loader.data.LoaderInfo";

// One counter for the run: a later request always has a higher id.
edition::PreloaderStatic<int32_t> nextId(1);

}  // namespace

int32_t LoaderInfo::drawId() {
    const int32_t id = *nextId;
    // The addition is done unsigned because a signed step past 2147483647 would be undefined; here
    // it wraps to -2147483648 instead.
    nextId = static_cast<int32_t>(static_cast<uint32_t>(id) + 1u);
    return id;
}

LoaderInfo::LoaderInfo() : id_(drawId()) {}

// Null and undefined are both stored as null, so url() needs only one test for "none set";
// anything else is stored as its text, not as the value passed in.
void LoaderInfo::setUrl(const flash::Value& url) {
    url_ = url.isNullish() ? flash::Value(flash::null) : flash::Value(url.toString());
}

void LoaderInfo::dispose() {
    // The new id comes first among the resets, so code that remembered the old id no longer
    // matches this record.
    id_ = drawId();
    oneselfSize = false;
    args = flash::null;
    url_ = flash::null;
    urlMd5.clear();
    md5.clear();
    callBack.reset();
    progress.reset();
    errorFun.reset();
    type = 0;
    priority = 0;
}

namespace {

// A member that lineage B's copy of the record lacks.
void requireVersionField(std::u16string_view name) {
    edition::requireMember(edition::loader().requestHasVersionFields, kClassName, name);
}

// Registers one member whose getter and setter run the edition check on each access. The property
// itself is therefore present in either edition, and only touching it can fail. The cast is to a
// reference, so an object of another class raises std::bad_cast rather than being read as a
// LoaderInfo.
template <class F>
void addVersionField(flash::ClassInfo& cls, std::u16string name, F LoaderInfo::*member) {
    flash::PropertyInfo p;
    p.name = name;
    p.typeName = flash::typeNameFn<F>();
    p.get = [member, name](flash::Object& o) {
        requireVersionField(name);
        return flash::toValue(dynamic_cast<LoaderInfo&>(o).*member);
    };
    p.set = [member, name](flash::Object& o, const flash::Value& v) {
        requireVersionField(name);
        dynamic_cast<LoaderInfo&>(o).*member = flash::fromValue<F>(v);
    };
    cls.addProperty(std::move(p));
}

const auto registration =
    flash::Registration<LoaderInfo>(kClassName, u"Object", "preloader")
        .constant(u"TRY_LOAD_TIMES", LoaderInfo::TRY_LOAD_TIMES)
        .constant(u"BYTE_LOADER", LoaderInfo::BYTE_LOADER)
        .constant(u"DISPLAY_LOADER", LoaderInfo::DISPLAY_LOADER)
        .constant(u"MODULE_LOADER", LoaderInfo::MODULE_LOADER)
        .constant(u"DOMAIN_RESOURCE_LOADER", LoaderInfo::DOMAIN_RESOURCE_LOADER)
        .constant(u"COMPRESS_TEXT_LOADER", LoaderInfo::COMPRESS_TEXT_LOADER)
        .constant(u"UN_COMPRESS_TEXT_LOADER", LoaderInfo::UN_COMPRESS_TEXT_LOADER)
        .constant(u"TEXT_LOADER", LoaderInfo::TEXT_LOADER)
        .getter(u"id", &LoaderInfo::id)
        .accessor(u"url", &LoaderInfo::urlValue, &LoaderInfo::setUrl)
        .field(u"args", &LoaderInfo::args)
        .field(u"urlArgs", &LoaderInfo::urlArgs)
        .field(u"type", &LoaderInfo::type)
        .field(u"method", &LoaderInfo::method)
        .field(u"priority", &LoaderInfo::priority)
        .field(u"callBack", &LoaderInfo::callBack)
        .field(u"progress", &LoaderInfo::progress)
        .field(u"errorFun", &LoaderInfo::errorFun)
        .field(u"bytesLoaded", &LoaderInfo::bytesLoaded)
        .field(u"bytesTotal", &LoaderInfo::bytesTotal)
        .field(u"analyzer", &LoaderInfo::analyzer)
        .method(u"dispose", &LoaderInfo::dispose);

// Must stay below the registration: initialisers in one source file run from top to bottom, and
// this one extends the class info that the registration provides. The bool exists only so that the
// lambda runs at start-up.
const bool versionMembers = [] {
    flash::ClassInfo& cls = *registration.info();
    addVersionField(cls, u"urlMd5", &LoaderInfo::urlMd5);
    addVersionField(cls, u"md5", &LoaderInfo::md5);
    addVersionField(cls, u"oneselfSize", &LoaderInfo::oneselfSize);
    addVersionField(cls, u"canClearWhenSetScene", &LoaderInfo::canClearWhenSetScene);
    flash::StaticInfo nullStr;
    nullStr.name = u"NULL_STR";
    nullStr.typeName = flash::typeNameFn<std::u16string>();
    nullStr.kind = flash::StaticInfo::Kind::Constant;
    nullStr.get = [] {
        requireVersionField(u"NULL_STR");
        return flash::Value(LoaderInfo::NULL_STR);
    };
    cls.addStatic(std::move(nullStr));
    return true;
}();

}  // namespace

}  // namespace com::jostrel::loader::data
