// The built-in style set "mainloadingii" of the running edition's creation screen.
#pragma once
#include <memory>

#include "flash/core/Object.h"

namespace flash::xml {
class XML;
}

class RegisterUIConfig : public flash::Object {
public:
    // A new document on every call, with the running edition's places and sizes.
    std::shared_ptr<flash::xml::XML> getXML() const;
};
