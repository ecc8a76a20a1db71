// The built-in style set "mainloadingii" of the one-page creation screen: its filters and text
// formats, the art's bitmaps, the portraits and art clips, the buttons and text fields.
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
