/*
 * Loads two version tables one after the other and enters their items into the shared md5
 * dictionary, then calls the completion callback. The first table is entered in one go when it
 * arrives; the second is kept and worked off in batches over several frames, so a long list does
 * not block the display. The object holds a reference to itself while it works, and that reference
 * also marks it as running: once stop clears it, late replies are ignored.
 */
#include "Md5Versions.h"

#include "com/jostrel/loader/LoaderManagerII.h"
#include "com/jostrel/loader/data/LoaderInfo.h"
#include "com/jostrel/loader/data/LoaderPriority.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/vo/FileVo.h"
#include "flash/core/Date.h"
#include "flash/core/Error.h"
#include "flash/core/NumberText.h"
#include "flash/core/Registration.h"
#include "flash/events/Event.h"
#include "flash/utils/ByteArray.h"
#include "flash/utils/Timing.h"
#include "flash/xml/XMLList.h"

namespace {

using com::jostrel::loader::LoaderManagerII;
using com::jostrel::loader::data::LoaderInfo;
using com::jostrel::loader::data::LoaderPriority;
using com::jostrel::ui::ComponentSetting;
using flash::Value;

// An empty function means the real timer.
edition::PreloaderStatic<std::function<double()>> clockOverride{nullptr};

double nowMs() {
    return *clockOverride ? (*clockOverride)() : static_cast<double>(flash::utils::getTimer());
}

// A key entered again gets the newer entry, so the second table wins over the first. A size that
// is not a number becomes 0.
void enter(const flash::xml::XML& item) {
    auto entry = flash::create<com::jostrel::ui::vo::FileVo>(item.attribute(u"md5"), Value(item.attribute(u"size")).toInt32());
    ComponentSetting::md5Dic()->set(Value(Md5Versions::keyOf(item)), Value(entry));
}

}  // namespace

Md5Versions::Md5Versions(std::shared_ptr<flash::Function> complete, std::shared_ptr<flash::Function> progress)
    : _md5Complete(std::move(complete)), _md5Progress(std::move(progress)) {}

// The listener is bound to this object's address, so it has to go before the object does.
Md5Versions::~Md5Versions() {
    if (frames_) frames_->removeEventListener(flash::events::Event::ENTER_FRAME, this, &Md5Versions::onFrame);
}

void Md5Versions::setClock(std::function<double()> clock) {
    clockOverride = std::move(clock);
}

// The root is put in front as it is, with no separator added and its own backslashes kept. With
// the root "res/", the name "ui\a.swf" gives "res/ui/a.swf"; with a null root it gives "ui/a.swf".
std::u16string Md5Versions::keyOf(const flash::xml::XML& item) {
    std::u16string name = item.attribute(u"name");
    for (char16_t& c : name)
        if (c == u'\\') c = u'/';
    const Value& root = *ComponentSetting::RESOURCE_PATH;
    return (root.isNullish() ? std::u16string() : root.toString()) + name;
}

std::vector<std::shared_ptr<flash::xml::XML>> Md5Versions::versionItems(const Value& content) {
    std::vector<std::shared_ptr<flash::xml::XML>> items;
    auto delivered = content.as<flash::utils::ByteArray>();
    if (!delivered) return items;
    try {
        // Unpacking changes the array in place, so it is done on a separate one and not on the
        // delivered content.
        auto bytes = flash::utils::ByteArray::fromBytes(delivered->view());
        // The table is packed in two layers. Content with only one fails at the second call and
        // ends as an empty list.
        bytes->uncompress();
        bytes->uncompress();
        bytes->setPosition(0);
        const auto document = flash::xml::XML::parse(bytes->readUTFBytes(bytes->length()));
        const auto lists = document->descendants(u"version");
        for (const auto& list : *lists) {
            const auto listed = list->descendants(u"Item");
            items.insert(items.end(), listed->begin(), listed->end());
        }
    } catch (const flash::Error&) {
        // Not the table's form: it gives no entries, and the road goes on.
        items.clear();
    }
    return items;
}

void Md5Versions::initialize() {
    Object::initialize();
    // Keeps the object alive between replies and frames even if its creator drops it; stop breaks
    // the cycle. It cannot be taken in the constructor, where no shared pointer owns the object
    // yet.
    self_ = sharedAs<Md5Versions>();
    std::weak_ptr<Md5Versions> weak = self_;
    // A new preloader start ends this one's work; its callbacks belong to the old road.
    reset_ = edition::ResetRegistry::add([weak] {
        if (auto self = weak.lock()) self->stop();
    });
    request(ComponentSetting::CODE_MD5_FILE_NAME, &Md5Versions::onCodeTable);
}

// The callbacks hold only a weak reference and also test self_, so a reply after stop does nothing
// even if someone else still holds the object. The member pointer names the step that takes the
// content.
void Md5Versions::request(const std::u16string& file, void (Md5Versions::*done)(const Value&)) {
    std::weak_ptr<Md5Versions> weak = self_;
    auto complete = flash::makeFunction(
        [weak, done](std::span<const Value> a) -> Value {
            if (auto self = weak.lock(); self && self->self_) ((*self).*done)(a.size() > 1 ? a[1] : Value(flash::null));
            return {};
        },
        2);
    auto progress = flash::makeFunction(
        [weak](std::span<const Value> a) -> Value {
            if (auto self = weak.lock(); self && self->self_ && self->_md5Progress)
                self->_md5Progress->call(a.subspan(0, std::min<size_t>(a.size(), 1)));
            return {};
        },
        1);
    // The time in milliseconds: a fresh address at every request.
    auto query = flash::newObject();
    query->setDynamic(u"rnd", Value(flash::numberToString(flash::Date::now())));
    LoaderManagerII::instance()->load(Value(file), LoaderInfo::BYTE_LOADER, LoaderPriority::Priority_8, complete,
                                      progress, nullptr, flash::null, Value(query));
}

void Md5Versions::onCodeTable(const Value& content) {
    for (const auto& item : versionItems(content)) enter(*item);
    // Asked for whatever the first table gave, so a failed one costs its entries but does not halt
    // the sequence.
    request(ComponentSetting::RES_MD5_FILE_NAME, &Md5Versions::onResourceTable);
}

void Md5Versions::onResourceTable(const Value& content) {
    _versionXml = versionItems(content);
    _versionLen = _versionXml.size();
    _currCount = 0;
    // A shape gets ENTER_FRAME without being on the display list, so it can drive the work unseen.
    // An empty table also waits for one frame before finishing.
    frames_ = flash::create<flash::display::Shape>();
    frames_->addEventListener(flash::events::Event::ENTER_FRAME, this, &Md5Versions::onFrame);
}

void Md5Versions::onFrame(flash::events::Event&) {
    const double t0 = nowMs();
    // Were BATCH_SIZE 100 and the length 250, the batches would end at 100, 200 and 250 while
    // _currCount went to 300. It may pass the length, so the tests use "<" and not equality.
    for (int32_t batch = 0; batch < MAX_BATCHES && _currCount < _versionLen; ++batch) {
        const size_t end = std::min(_currCount + BATCH_SIZE, _versionLen);
        for (size_t i = _currCount; i < end; ++i) enter(*_versionXml[i]);
        _currCount += BATCH_SIZE;
        // Tested after a batch, so each frame with items left makes progress however slow it is.
        // If time runs out on the last batch, the finish comes with the next frame.
        if (nowMs() - t0 >= MAX_TIME_MS) return;
    }
    if (_currCount < _versionLen) return;
    finish();
}

void Md5Versions::finish() {
    // Holds the object through stop, which may drop its last other owner. The callback is moved
    // out beforehand because stop clears it, and called last so that it finds this work already
    // ended.
    auto keep = self_;
    auto complete = std::move(_md5Complete);
    stop();
    if (complete) complete->call();
}

// May run more than once. The self-reference goes last, and a caller needs its own reference,
// since clearing it can destroy the object.
void Md5Versions::stop() {
    if (frames_) frames_->removeEventListener(flash::events::Event::ENTER_FRAME, this, &Md5Versions::onFrame);
    frames_.reset();
    _versionXml.clear();
    _md5Complete.reset();
    _md5Progress.reset();
    self_.reset();
}

namespace {

const auto registration = flash::Registration<Md5Versions>(u"Md5Versions", u"Object", "preloader")
                              .constructor<std::shared_ptr<flash::Function>, std::shared_ptr<flash::Function>>(nullptr);

}  // namespace
