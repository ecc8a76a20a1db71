#include "preloader/UiConfigPack.h"

#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "preloader/RecordPack.h"
#include "preloader/ZipPack.h"

namespace preloader {

std::unique_ptr<UiConfigPack> UiConfigPack::ofEdition() {
    if (edition::launcher().uiPack == edition::UiPackForm::ZipArchive) return std::make_unique<ZipPack>();
    return std::make_unique<RecordPack>();
}

std::shared_ptr<flash::xml::XML> UiConfigPack::document(const std::u16string& text) {
    auto xml = flash::xml::XML::parse(text);  // not well-formed: a TypeError
    // Empty or plain text is a text node, which sets nothing up.
    return xml && xml->isElement() ? xml : nullptr;
}

}  // namespace preloader
