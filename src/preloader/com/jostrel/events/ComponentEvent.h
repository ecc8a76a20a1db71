// The framework's component events: a redraw's changed keys, a window-group conflict, a finished drag.
#pragma once
#include <memory>
#include <string>

#include "flash/events/Event.h"

namespace com::jostrel::events {

class ComponentEvent : public flash::events::Event {
public:
    inline static const std::u16string PROPERTIES_CHANGED = u"propertiesChanged";
    inline static const std::u16string GROUP_CONFLICT = u"GROUP_CONFLICT";
    inline static const std::u16string FRAME_MOVE_COMPLETE = u"FRAME_MOVE_COMPLETE";

    // The set of change keys is an object whose properties are the keys, each true.
    explicit ComponentEvent(std::u16string type, std::shared_ptr<flash::Object> changedPropertie = nullptr)
        : Event(std::move(type)), _changedProperties(std::move(changedPropertie)) {}

    const std::shared_ptr<flash::Object>& changedProperties() const { return _changedProperties; }
    std::shared_ptr<flash::events::Event> clone() const override {
        return std::make_shared<ComponentEvent>(type(), _changedProperties);
    }

private:
    std::shared_ptr<flash::Object> _changedProperties;
};

}  // namespace com::jostrel::events
