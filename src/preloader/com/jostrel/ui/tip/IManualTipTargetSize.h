// A tip target that states its own size for tip placement and for the object utilities' size getters.
#pragma once

namespace com::jostrel::ui::tip {

class IManualTipTargetSize {
public:
    virtual ~IManualTipTargetSize() = default;
    virtual double manualHeight() const = 0;
    virtual double manualWidth() const = 0;
};

}  // namespace com::jostrel::ui::tip
