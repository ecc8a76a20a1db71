/*
 * Keeps the client's settings as class-wide statics and derives resource paths and file version
 * lookups from them. Some path builders ask a replaceable hook function first; otherwise they join
 * a root setting with a fixed layout, and many drop the root in debug mode. Version lookups reduce
 * a URL to a table key and read the table behind md5Dic. The root that getMD5Url spares is fixed
 * by initWorkedResourcePath, which has to run after RESOURCE_PATH is set. The registration at the
 * end exposes the class by name and tests edition-dependent members at each access.
 */
#include "com/jostrel/ui/ComponentSetting.h"

#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/ui/vo/FileVo.h"
#include "edition/AbsentMember.h"
#include "edition/RunningPreloader.h"
#include "flash/core/CaseMapping.h"
#include "flash/core/NumberText.h"
#include "flash/core/Registration.h"
#include "flash/core/Trace.h"
#include "flash/core/Utf8.h"
#include "flash/display/DisplayObjectContainer.h"
#include "flash/tween/Easing.h"

namespace com::jostrel::ui {
namespace {

using flash::Value;
using loader::DisplayLoader;

const char16_t* const kClassName = u"com.jostrel.ui.ComponentSetting";

// Lineage A's resource root without its trailing "/", fixed once per run.
edition::PreloaderStatic<std::u16string> workedResourcePath;
// A flag of its own is needed because an empty workedResourcePath is also a valid result and
// cannot stand for "not yet done".
edition::PreloaderStatic<bool> wrpInited(false);

// Tables made afresh on first use after each start, so that one run never sees another's entries.
edition::PreloaderStatic<std::shared_ptr<flash::utils::Dictionary>> versionTable;
edition::PreloaderStatic<std::shared_ptr<flash::utils::Dictionary>> checkTable;
// The texts that checkNeedAnalyzeMd5 compares against.
edition::PreloaderStatic<std::shared_ptr<flash::Array>> checkHeaderMd5s;
// Undefined until first read: then the value-animation library's sine curves.
edition::PreloaderStatic<Value> hideEase;
edition::PreloaderStatic<Value> showEase;

// Makes no test for an unset setting; isZhanQu, which has to tell unset from text, checks for that
// before calling it.
std::u16string text(const ComponentSetting::TextSetting& setting) {
    return (*setting).toString();
}

std::u16string number(int32_t id) {
    return flash::numberToString(id);
}

// The hook must not be null, which callers test first. A hook that returns null or undefined gives
// the empty text, not the word for that value.
std::u16string called(const std::shared_ptr<flash::Function>& hook, std::span<const Value> args = {}) {
    const Value result = hook->call(args);
    return result.isNullish() ? std::u16string() : result.toString();
}

// The span points at the local arg, which lives until the call has returned.
std::u16string calledWith(const std::shared_ptr<flash::Function>& hook, std::u16string_view name) {
    const Value arg(name);
    return called(hook, std::span(&arg, 1));
}

// Wraps a native curve as a callable function object. Called without an argument, it evaluates the
// curve at 0.
std::shared_ptr<flash::Function> easeFunction(flash::tween::Ease ease) {
    return flash::makeFunction([ease](std::span<const Value> a) { return Value(ease(a.empty() ? 0 : a[0].toNumber())); }, 1);
}

// The slot has three states: undefined means never read or set and is filled with the fallback, a
// function is returned as it is, and null means deliberately none and is left alone. Because the
// fallback is stored, later reads return the same function object.
std::shared_ptr<flash::Function> easeOf(edition::PreloaderStatic<Value>& slot, flash::tween::Ease fallback) {
    if ((*slot).isUndefined()) slot = Value(easeFunction(fallback));
    return (*slot).as<flash::Function>();
}

// substr shortens its count to the text's length, so a text shorter than the prefix compares
// unequal and does not throw: "do" against "dov" is false.
bool startsWith(std::u16string_view s, std::u16string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

// ---- settings held in tables

std::shared_ptr<flash::Function> ComponentSetting::COMBOBOX_HIDE_EASE_FUNCTION() {
    return easeOf(hideEase, flash::tween::Easing::sineIn);
}

void ComponentSetting::setCOMBOBOX_HIDE_EASE_FUNCTION(std::shared_ptr<flash::Function> ease) {
    // A null pointer is stored as null, not undefined; with undefined the next read would bring
    // the default curve back.
    hideEase = ease ? Value(std::move(ease)) : Value(flash::null);
}

std::shared_ptr<flash::Function> ComponentSetting::COMBOBOX_SHOW_EASE_FUNCTION() {
    return easeOf(showEase, flash::tween::Easing::sineInOut);
}

void ComponentSetting::setCOMBOBOX_SHOW_EASE_FUNCTION(std::shared_ptr<flash::Function> ease) {
    showEase = ease ? Value(std::move(ease)) : Value(flash::null);
}

std::shared_ptr<flash::utils::Dictionary> ComponentSetting::md5Dic() {
    // The table is made when it is first asked for, so callers never get null. Handing null to
    // setMd5Dic therefore amounts to a reset: the next read makes a new, empty table. MD5_OBJECT
    // and checkMD5 work the same way.
    if (!*versionTable) versionTable = flash::create<flash::utils::Dictionary>();
    return *versionTable;
}

void ComponentSetting::setMd5Dic(std::shared_ptr<flash::utils::Dictionary> table) {
    versionTable = std::move(table);
}

std::shared_ptr<flash::Array> ComponentSetting::MD5_OBJECT() {
    if (!*checkHeaderMd5s) checkHeaderMd5s = flash::create<flash::Array>();
    return *checkHeaderMd5s;
}

void ComponentSetting::setMD5_OBJECT(std::shared_ptr<flash::Array> list) {
    checkHeaderMd5s = std::move(list);
}

std::shared_ptr<flash::utils::Dictionary> ComponentSetting::checkMD5() {
    if (!*checkTable) checkTable = flash::create<flash::utils::Dictionary>();
    return *checkTable;
}

void ComponentSetting::setCheckMD5(std::shared_ptr<flash::utils::Dictionary> table) {
    checkTable = std::move(table);
}

// ---- path builders

std::u16string ComponentSetting::resourceOrRelative(std::u16string_view path) {
    // In debug mode the path stays relative. Otherwise the root is joined with no separator added,
    // so RESOURCE_PATH has to end in "/": "res/" with "ui/en/swf/a.swf" gives
    // "res/ui/en/swf/a.swf".
    if (DisplayLoader::isDebug()) return std::u16string(path);
    return text(RESOURCE_PATH) + std::u16string(path);
}

std::u16string ComponentSetting::uiFolder() {
    return u"ui/" + text(LANGUAGE) + u"/";
}

// A hook replaces the whole result: it receives the bare name, without folder or extension, and
// its answer gets no root prefix, in debug mode or out of it.
std::u16string ComponentSetting::getUISourcePath(std::u16string_view name) {
    if (const auto hook = *ResloveConfigUISourcePathCall) return calledWith(hook, name);
    return resourceOrRelative(uiFolder() + u"swf/" + std::u16string(name) + u".swf");
}

// The hook is called without arguments here, since there is one such file per language.
std::u16string ComponentSetting::getUIConfigZIPPath() {
    if (const auto hook = *ResloveConfigZipPathCall) return called(hook);
    return resourceOrRelative(uiFolder() + u"xml/xml.png");
}

std::u16string ComponentSetting::getUIConfigXMLPath(std::u16string_view name) {
    if (const auto hook = *ResloveConfigXMLPathCall) return calledWith(hook, name);
    return resourceOrRelative(uiFolder() + u"xml/" + std::u16string(name) + u".xml");
}

// The file name differs between the two modes as well as the root, so resourceOrRelative cannot
// serve here. The release name comes from the edition, while the debug name is fixed.
std::u16string ComponentSetting::LanguagePath() {
    if (DisplayLoader::isDebug()) return uiFolder() + u"language.txt";
    return text(RESOURCE_PATH) + uiFolder() + edition::loader().languageFile;
}

std::u16string ComponentSetting::NamesLibPath() {
    if (DisplayLoader::isDebug()) return uiFolder() + u"nameslib.txt";
    return text(RESOURCE_PATH) + uiFolder() + u"nameslib.dat";
}

// Debug mode reads the .xml file; otherwise the base name stays and the edition supplies the
// extension, which must bring its own dot if it needs one. newGuildHelpPath follows the same
// scheme.
std::u16string ComponentSetting::newbieConfigPath() {
    if (DisplayLoader::isDebug()) return uiFolder() + u"newbie.xml";
    return text(RESOURCE_PATH) + uiFolder() + u"newbie" + edition::loader().helpFileExtension;
}

std::u16string ComponentSetting::newGuildHelpPath() {
    if (DisplayLoader::isDebug()) return uiFolder() + u"newguildhelp.xml";
    return text(RESOURCE_PATH) + uiFolder() + u"newguildhelp" + edition::loader().helpFileExtension;
}

std::u16string ComponentSetting::getProjectSourcePath(std::u16string_view path) {
    return resourceOrRelative(path);
}

// The folder is fixed to zh_cn and does not follow LANGUAGE. There are three outcomes: the
// relative path in debug mode, the same path under the resource root, or a bare "size.xml" for
// editions that do not keep it there.
std::u16string ComponentSetting::getUISizeXMLPath() {
    static constexpr std::u16string_view sizeXml = u"ui/zh_cn/size.xml";
    if (DisplayLoader::isDebug()) return std::u16string(sizeXml);
    if (edition::loader().sizeXmlUnderResourceRoot) return text(RESOURCE_PATH) + std::u16string(sizeXml);
    return u"size.xml";
}

// Paths under TEMPLATE_PATH have no debug form: the prefix is added in both modes and, like
// RESOURCE_PATH, has to carry its own trailing "/".
std::u16string ComponentSetting::ZhanPath() {
    return text(TEMPLATE_PATH) + u"zip_dirty.txt";
}

std::u16string ComponentSetting::AgentZhanPath() {
    return text(TEMPLATE_PATH) + u"proxy_dirty.txt";
}

std::u16string ComponentSetting::templatePath() {
    return text(TEMPLATE_PATH) + u"tempinfos.xml";
}

// The id names both the folder and the file: 7 gives "maps/7/7.maps" under the root.
// getOuterCityTilesData points to a neighbour in the same folder.
std::u16string ComponentSetting::getOuterCityMapsData(int32_t id) {
    return text(RESOURCE_PATH) + u"maps/" + number(id) + u"/" + number(id) + u".maps";
}

std::u16string ComponentSetting::getOuterCityTilesData(int32_t id) {
    return text(RESOURCE_PATH) + u"maps/" + number(id) + u"/" + number(id) + u".titles";
}

std::u16string ComponentSetting::mapNameMoviePath(int32_t id) {
    return text(RESOURCE_PATH) + u"images/mapName/" + number(id) + u".png";
}

// The id appears twice, the second time behind "map": 12 gives "sceneIma/12/map12.swf" under the
// root.
std::u16string ComponentSetting::getBattleMapPath(int32_t id) {
    return text(RESOURCE_PATH) + u"sceneIma/" + number(id) + u"/map" + number(id) + u".swf";
}

// There is no built-in path for this one; without a hook the result is the empty text.
std::u16string ComponentSetting::getStoryMoviePath() {
    if (const auto hook = *storyMoviePathCall) return called(hook);
    return u"";
}

// ---- version operations

std::u16string ComponentSetting::getMD5FilePathByUrl(std::u16string_view url) {
    // Without a "?" find returns npos and substr takes the whole text. "UI/A.swf?v=3" becomes
    // "ui/a.swf", so URLs that differ only in case or query share one key.
    return flash::toLowerCase(url.substr(0, url.find(u'?')));
}

std::u16string ComponentSetting::getMD5FileNameByFilePath(std::u16string_view url) {
    // The query is cut before the last slash is sought, so a slash inside it cannot be mistaken
    // for a folder: "x/A.swf?p=b/c" gives "a.swf". A path that ends in "/" gives an empty name.
    const std::u16string path = getMD5FilePathByUrl(url);
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// An empty path gives the empty text, while a path the table does not know gives NO_MD5, so
// callers can tell the two apart. Depending on the edition the table holds FileVo entries or plain
// values; only the FileVo way also passes the key through getMD5Url.
std::u16string ComponentSetting::getUrlMd5(std::u16string_view url) {
    const std::u16string path = getMD5FilePathByUrl(url);
    if (path.empty()) return u"";
    if (edition::loader().md5TableHoldsFileVo) {
        const auto entry = getFileVo(path);
        return entry ? entry->md5 : NO_MD5;
    }
    const Value key(path);
    if (!md5Dic()->has(key)) return NO_MD5;
    return md5Dic()->get(key).toString();
}

// Strips line breaks and doubled slashes through getMD5Url but neither lowers the case nor cuts a
// query. A caller holding a raw URL has to apply getMD5FilePathByUrl first, as getUrlMd5 does.
std::shared_ptr<vo::FileVo> ComponentSetting::getFileVo(std::u16string_view path) {
    if (path.empty()) return nullptr;
    return md5Dic()->get(Value(getMD5Url(path))).as<vo::FileVo>();
}

std::u16string ComponentSetting::getMD5Url(std::u16string_view path) {
    std::u16string s;
    s.reserve(path.size());
    for (char16_t c : path)
        if (c != u'\r' && c != u'\n') s.push_back(c);
    // Without a doubled slash there is nothing to collapse, and the root need not be looked for.
    if (s.find(u"//") == std::u16string::npos) return s;
    // The root keeps its own "//" (the scheme's); only the doubles after it collapse.
    const std::u16string& root = *workedResourcePath;
    const size_t at = root.empty() ? std::u16string::npos : s.find(root);
    // The root is cut out and put back in front at the end. With root "c//d", "c//d//a//b.swf"
    // leaves "//a//b.swf", which collapses to "/a/b.swf" and returns as "c//d/a/b.swf". With an
    // empty root nothing is exempt.
    if (at != std::u16string::npos) s.erase(at, root.size());
    std::u16string out;
    out.reserve(s.size());
    // Slashes collapse in pairs, not as whole runs: after one is written, the one directly behind
    // it is skipped. So "a//b" becomes "a/b", and "a////b" becomes "a//b".
    for (size_t i = 0; i < s.size(); ++i) {
        out.push_back(s[i]);
        if (s[i] == u'/' && i + 1 < s.size() && s[i + 1] == u'/') ++i;
    }
    return at != std::u16string::npos ? root + out : out;
}

// The first call decides: later changes to RESOURCE_PATH no longer reach workedResourcePath within
// the run.
void ComponentSetting::initWorkedResourcePath() {
    if (*wrpInited) return;
    std::u16string root = text(RESOURCE_PATH);
    // Without its final slash the root leaves both slashes of "res//a" in the remainder, where
    // they collapse to "res/a". If the root kept it, one slash would go with the root, one would
    // stay, and the double would survive.
    if (!root.empty() && root.back() == u'/') root.pop_back();
    workedResourcePath = std::move(root);
    wrpInited = true;
}

// A linear search with an exact, case-sensitive comparison. Entries that are not text are passed
// over, not converted.
bool ComponentSetting::checkNeedAnalyzeMd5(std::u16string_view md5) {
    for (const Value& v : MD5_OBJECT()->items())
        if (v.isString() && v.asString() == md5) return true;
    return false;
}

// Compares the UTF-8 bytes of md5 with the data from CHECK_HEADER_MD5_AT onwards. The read
// position is moved and not restored, so a caller that reads on must set it anew. An empty md5
// matches without reading a byte; null data does not match.
bool ComponentSetting::compareMD5(flash::utils::ByteArray* bytes, std::u16string_view md5) {
    if (!bytes) return false;
    const std::string expected = flash::toUtf8(md5);
    bytes->setPosition(CHECK_HEADER_MD5_AT);
    for (char c : expected) {
        // Data that ends early counts as a mismatch, without a trace. Testing first also keeps
        // readUnsignedByte from running past the end, where it would raise an error.
        if (bytes->bytesAvailable() == 0) return false;
        // char may be signed, so the cast is needed for bytes of 128 and above to equal their
        // unsigned counterparts.
        if (bytes->readUnsignedByte() != static_cast<uint8_t>(c)) {
            if (edition::loader().compareMD5TracesMismatch) flash::trace(u"文件解码失败");
            return false;
        }
    }
    return true;
}

// An unset SITE is ruled out before it is turned into text. The match is by prefix and is
// case-sensitive, so whatever follows the prefix does not matter.
bool ComponentSetting::isZhanQu() {
    if ((*SITE).isNullish()) return false;
    const std::u16string site = text(SITE);
    return startsWith(site, u"hulven") || startsWith(site, u"dov") || startsWith(site, u"devida");
}

bool ComponentSetting::isQuillon() {
    return edition::loader().isQuillon;
}

// ---- registration

namespace {

using Setting = ComponentSetting;
using Presence = bool (*)();

// These are functions, not stored flags, because registration runs during static initialisation:
// the edition is asked when a member is accessed, not when it is registered.
bool always() { return true; }
bool versionTableVo() { return edition::loader().settingsHaveVersionTableVo; }
bool withChoiceAlert() { return edition::loader().settingsHaveWithChoiceAlert; }
bool loginTicket() { return edition::loader().settingsHaveLoginTicket; }
bool steam() { return edition::loader().settingsHaveSteam; }
bool configXmlPath() { return edition::loader().settingsHaveConfigXmlPath; }
bool quillonFlag() { return edition::loader().settingsHaveIsQuillon; }

void require(Presence present, std::u16string_view name) {
    edition::requireMember(present(), kClassName, name);
}

// A writable static of a C++ type, present where the edition's copy has it.
template <class T>
void variable(flash::ClassInfo& cls, std::u16string name, edition::PreloaderStatic<T>& slot, Presence present = always) {
    flash::StaticInfo s;
    s.name = name;
    s.typeName = flash::typeNameFn<T>();
    s.kind = flash::StaticInfo::Kind::Variable;
    // The slot is captured by reference, so reads see its current value; this relies on the
    // statics living as long as the class info. The name is copied, since s is moved away below.
    s.get = [&slot, present, name] {
        require(present, name);
        return flash::toValue(*slot);
    };
    s.set = [&slot, present, name](const Value& v) {
        require(present, name);
        slot = flash::fromValue<T>(v);
    };
    cls.addStatic(std::move(s));
}

// A text static that may be unset (null).
void textVariable(flash::ClassInfo& cls, std::u16string name, Setting::TextSetting& slot, Presence present = always) {
    flash::StaticInfo s;
    s.name = name;
    s.typeName = flash::typeNameFn<std::u16string>();
    s.kind = flash::StaticInfo::Kind::Variable;
    s.get = [&slot, present, name] {
        require(present, name);
        return *slot;
    };
    s.set = [&slot, present, name](const Value& v) {
        require(present, name);
        // Undefined is folded into null, and neither is turned into text, so an unset setting
        // stays recognisable by isNullish.
        slot = v.isNullish() ? Value(flash::null) : Value(v.toString());
    };
    cls.addStatic(std::move(s));
}

void constant(flash::ClassInfo& cls, std::u16string name, Value value, Presence present = always) {
    flash::StaticInfo s;
    s.name = name;
    s.typeName = nullptr;
    s.kind = flash::StaticInfo::Kind::Constant;
    // The value is copied at registration. No setter is installed, unlike for the variables above.
    s.get = [value, present, name] {
        require(present, name);
        return value;
    };
    cls.addStatic(std::move(s));
}

// A read-only property or an operation that only some editions' copies have.
template <class F>
void only(flash::ClassInfo& cls, std::u16string name, Presence present, F fn, bool property) {
    flash::StaticInfo s;
    s.name = name;
    s.typeName = flash::typeNameFn<Value>();
    s.kind = property ? flash::StaticInfo::Kind::Accessor : flash::StaticInfo::Kind::Method;
    // Both kinds share one callback shape: a property is read by calling fn with an empty argument
    // list, while a method passes its arguments on.
    if (property) {
        s.get = [fn, present, name] {
            require(present, name);
            return fn(std::span<const Value>());
        };
    } else {
        s.call = [fn, present, name](std::span<const Value> args) {
            require(present, name);
            return fn(args);
        };
    }
    cls.addStatic(std::move(s));
}

std::u16string textArg(std::span<const Value> a, size_t i, const std::u16string& label) {
    // A missing argument is an error, but an explicit null becomes the empty text. The expected
    // count is derived from the index: asking for index 0 of an empty list reports 1 expected and
    // 0 given.
    if (i >= a.size()) throw flash::errors::argumentCount(label, i + 1, a.size());
    return a[i].isNullish() ? std::u16string() : a[i].toString();
}

const auto registration =
    flash::Registration<Setting>(kClassName, u"Object", "preloader")
        .noConstructor()
        .staticMethod(u"getUISourcePath", &Setting::getUISourcePath)
        .staticMethod(u"getUIConfigZIPPath", &Setting::getUIConfigZIPPath)
        .staticAccessor(u"LanguagePath", &Setting::LanguagePath)
        .staticAccessor(u"newbieConfigPath", &Setting::newbieConfigPath)
        .staticAccessor(u"newGuildHelpPath", &Setting::newGuildHelpPath)
        .staticMethod(u"getProjectSourcePath", &Setting::getProjectSourcePath)
        .staticMethod(u"getUISizeXMLPath", &Setting::getUISizeXMLPath)
        .staticAccessor(u"ZhanPath", &Setting::ZhanPath)
        .staticAccessor(u"AgentZhanPath", &Setting::AgentZhanPath)
        .staticAccessor(u"templatePath", &Setting::templatePath)
        .staticMethod(u"getOuterCityMapsData", &Setting::getOuterCityMapsData)
        .staticMethod(u"getOuterCityTilesData", &Setting::getOuterCityTilesData)
        .staticMethod(u"mapNameMoviePath", &Setting::mapNameMoviePath)
        .staticMethod(u"getBattleMapPath", &Setting::getBattleMapPath)
        .staticMethod(u"getStoryMoviePath", &Setting::getStoryMoviePath)
        .staticMethod(u"getMD5FilePathByUrl", &Setting::getMD5FilePathByUrl)
        .staticMethod(u"getMD5FileNameByFilePath", &Setting::getMD5FileNameByFilePath)
        .staticMethod(u"getUrlMd5", &Setting::getUrlMd5)
        .staticMethod(u"checkNeedAnalyzeMd5", &Setting::checkNeedAnalyzeMd5)
        .staticMethod(u"compareMD5",
                      +[](std::shared_ptr<flash::utils::ByteArray> bytes, std::u16string_view md5) {
                          // Callers hand over a shared pointer, which keeps the bytes alive during
                          // the call, while compareMD5 takes a raw pointer and handles null
                          // itself.
                          return Setting::compareMD5(bytes.get(), md5);
                      })
        .staticAccessor(u"md5Dic", &Setting::md5Dic, &Setting::setMd5Dic)
        .staticAccessor(u"MD5_OBJECT", &Setting::MD5_OBJECT, &Setting::setMD5_OBJECT)
        .staticAccessor(u"checkMD5", &Setting::checkMD5, &Setting::setCheckMD5)
        .staticAccessor(u"COMBOBOX_HIDE_EASE_FUNCTION", &Setting::COMBOBOX_HIDE_EASE_FUNCTION,
                        &Setting::setCOMBOBOX_HIDE_EASE_FUNCTION)
        .staticAccessor(u"COMBOBOX_SHOW_EASE_FUNCTION", &Setting::COMBOBOX_SHOW_EASE_FUNCTION,
                        &Setting::setCOMBOBOX_SHOW_EASE_FUNCTION)
        .staticField(u"ALPHA_LAYER_FILTER", &Setting::ALPHA_LAYER_FILTER)
        .staticField(u"MD5_FILE_NAME", &Setting::MD5_FILE_NAME)
        .staticField(u"CORE_MODULE_NAME", &Setting::CORE_MODULE_NAME);

// Has to stand below registration: statics in one source file are initialised in order of
// definition, and this one needs registration.info(). It adds what the builder chain does not
// cover, namely members tied to an edition and settings held in slots.
const bool settings = [] {
    flash::ClassInfo& cls = *registration.info();
    textVariable(cls, u"CLIENT_BASE", Setting::CLIENT_BASE);
    variable(cls, u"ISFROMHTTPS", Setting::ISFROMHTTPS);
    textVariable(cls, u"RESOURCE_PATH", Setting::RESOURCE_PATH);
    textVariable(cls, u"TEMPLATE_PATH", Setting::TEMPLATE_PATH);
    textVariable(cls, u"REQUEST_PATH", Setting::REQUEST_PATH);
    textVariable(cls, u"VERTION_PATH", Setting::VERTION_PATH);
    textVariable(cls, u"BACKUP_RESOURCE_PATH", Setting::BACKUP_RESOURCE_PATH);
    textVariable(cls, u"LANGUAGE", Setting::LANGUAGE);
    textVariable(cls, u"SITE", Setting::SITE);
    variable(cls, u"LOGIN_RND", Setting::LOGIN_RND);
    variable(cls, u"STEAM", Setting::STEAM, steam);
    textVariable(cls, u"LOGIN_TYPE", Setting::LOGIN_TYPE, loginTicket);

    // Assigning a function to one of these hooks redirects the matching path builder from its next
    // call on; assigning null brings the built-in path back.
    variable(cls, u"ResloveConfigZipPathCall", Setting::ResloveConfigZipPathCall);
    variable(cls, u"ResloveConfigUISourcePathCall", Setting::ResloveConfigUISourcePathCall);
    variable(cls, u"ResloveConfigXMLPathCall", Setting::ResloveConfigXMLPathCall);
    variable(cls, u"storyMoviePathCall", Setting::storyMoviePathCall);

    variable(cls, u"BUTTON_PRESS_START_TIME", Setting::BUTTON_PRESS_START_TIME);
    variable(cls, u"BUTTON_PRESS_STEP_TIME", Setting::BUTTON_PRESS_STEP_TIME);
    variable(cls, u"DISPLACEMENT_OFFSET", Setting::DISPLACEMENT_OFFSET);
    variable(cls, u"BITMAPDATA_TAG_NAME", Setting::BITMAPDATA_TAG_NAME);
    variable(cls, u"BITMAP_TAG_NAME", Setting::BITMAP_TAG_NAME);
    variable(cls, u"COMBOBOX_HIDE_TIME", Setting::COMBOBOX_HIDE_TIME);
    variable(cls, u"COMBOBOX_SHOW_TIME", Setting::COMBOBOX_SHOW_TIME);
    variable(cls, u"COMBOX_LIST_LAYER", Setting::COMBOX_LIST_LAYER);
    variable(cls, u"SIMPLE_ALERT_STYLE", Setting::SIMPLE_ALERT_STYLE);
    variable(cls, u"FUNCTION_ALERT_STLE", Setting::FUNCTION_ALERT_STLE);
    variable(cls, u"USEBINDPOINT_ALERT_STYLE", Setting::USEBINDPOINT_ALERT_STYLE);
    variable(cls, u"CHATINVIE_ALERT_STYLE", Setting::CHATINVIE_ALERT_STYLE);
    variable(cls, u"USEBINDPOINT_WITHCHOICE_AUTOLAYOUT_ALERT_STYLE",
             Setting::USEBINDPOINT_WITHCHOICE_AUTOLAYOUT_ALERT_STYLE, versionTableVo);
    variable(cls, u"WITHCHOICE_ALERT_STYLE", Setting::WITHCHOICE_ALERT_STYLE, withChoiceAlert);
    variable(cls, u"SIMPLE_BITMAP_BUTTON_FILTER", Setting::SIMPLE_BITMAP_BUTTON_FILTER);
    variable(cls, u"ALERT_BUTTON_GAPE", Setting::ALERT_BUTTON_GAPE);
    variable(cls, u"SCROLL_UINT_INCREMENT", Setting::SCROLL_UINT_INCREMENT);
    variable(cls, u"SCROLL_BLOCK_INCREMENT", Setting::SCROLL_BLOCK_INCREMENT);
    variable(cls, u"useStage3D", Setting::useStage3D);
    variable(cls, u"roleNum", Setting::roleNum, versionTableVo);
    variable(cls, u"KEY", Setting::KEY, loginTicket);

    constant(cls, u"CODE_MD5_FILE_NAME", Value(Setting::CODE_MD5_FILE_NAME), versionTableVo);
    constant(cls, u"RES_MD5_FILE_NAME", Value(Setting::RES_MD5_FILE_NAME), versionTableVo);
    constant(cls, u"SWITCH_LOWER_CASE", Value(Setting::SWITCH_LOWER_CASE), versionTableVo);
    constant(cls, u"TICKET_REQUEST_PATH", Value(Setting::TICKET_REQUEST_PATH), loginTicket);

    // The last argument picks the kind: true makes a property that is read without a call, false a
    // method.
    only(cls, u"isQuillon", quillonFlag, [](auto) { return Value(Setting::isQuillon()); }, true);
    only(cls, u"isZhanQu", versionTableVo, [](auto) { return Value(Setting::isZhanQu()); }, true);
    only(cls, u"NamesLibPath", versionTableVo, [](auto) { return Value(Setting::NamesLibPath()); }, true);
    only(cls, u"getFileVo", versionTableVo, [](std::span<const Value> a) {
        return Value(Setting::getFileVo(textArg(a, 0, u"getFileVo")));
    }, false);
    only(cls, u"getMD5Url", versionTableVo, [](std::span<const Value> a) {
        return Value(Setting::getMD5Url(textArg(a, 0, u"getMD5Url")));
    }, false);
    only(cls, u"initWorkedResourcePath", versionTableVo, [](auto) {
        Setting::initWorkedResourcePath();
        // The wrapped function returns nothing, so callers receive undefined.
        return Value();
    }, false);
    only(cls, u"getUIConfigXMLPath", configXmlPath, [](std::span<const Value> a) {
        return Value(Setting::getUIConfigXMLPath(textArg(a, 0, u"getUIConfigXMLPath")));
    }, false);
    // The result carries no information; it lets the lambda initialise a static, which is what
    // makes it run at start-up.
    return true;
}();

}  // namespace

}  // namespace com::jostrel::ui
