// The framework's disposal interface: frees everything the object holds.
#pragma once

namespace com::jostrel::ui::core {

class Disposeable {
public:
    virtual ~Disposeable() = default;
    virtual void dispose() = 0;
};

}  // namespace com::jostrel::ui::core
