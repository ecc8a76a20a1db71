// The event by which the fetcher and the object loaders report progress and completion of one
// request to the download queue: the request and one value.
#pragma once
#include <memory>
#include <string>

#include "com/jostrel/loader/data/LoaderInfo.h"
#include "flash/events/Event.h"

namespace com::jostrel::loaderii {

class LoaderEventII : public flash::events::Event {
public:
    inline static const std::u16string COMPLETE = u"complete";
    inline static const std::u16string LOAD_ERROR = u"loadError";
    inline static const std::u16string PROGRESS = u"progress";

    LoaderEventII(std::u16string type, std::shared_ptr<loader::data::LoaderInfo> info,
                  flash::Value data = flash::Value())
        : Event(std::move(type)), info_(std::move(info)), data_(std::move(data)) {}

    std::shared_ptr<flash::events::Event> clone() const override {
        return std::make_shared<LoaderEventII>(type(), info_, data_);
    }

    const std::shared_ptr<loader::data::LoaderInfo>& info() const { return info_; }
    const flash::Value& data() const { return data_; }

private:
    std::shared_ptr<loader::data::LoaderInfo> info_;
    flash::Value data_;
};

}  // namespace com::jostrel::loaderii
