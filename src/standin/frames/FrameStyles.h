// The style documents that the module's style classes hand to the component factory when made.
#pragma once
#include <string>

#include "flash/core/Object.h"

namespace standin::frames {

const std::u16string& doctorStyles();
const std::u16string& noticeStyles();

// Constructing one registers its document; the factory skips a document it holds already.
class StyleClass : public flash::Object {
protected:
    explicit StyleClass(const std::u16string& document) : document_(document) {}
    void initialize() override;

private:
    const std::u16string& document_;
};

}  // namespace standin::frames
