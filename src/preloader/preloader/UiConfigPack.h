// The body of the UI configuration pack "xml.png" as the edition's lineage keeps it (zlib records
// or a ZIP archive): the style documents it holds, in pack order. A damaged body gives an error,
// never a part of the documents.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flash/utils/ByteArray.h"
#include "flash/xml/XML.h"

namespace preloader {

class UiConfigPack {
public:
    using Documents = std::vector<std::shared_ptr<flash::xml::XML>>;
    using Done = std::function<void(Documents)>;
    using Failed = std::function<void(const std::u16string& why)>;

    virtual ~UiConfigPack() = default;
    // Reads the body; done or failed is called once, perhaps before unpack returns.
    virtual void unpack(const std::shared_ptr<flash::utils::ByteArray>& body, Done done, Failed failed) = 0;

    // The form of the running edition.
    static std::unique_ptr<UiConfigPack> ofEdition();
    // One document's text as an element; none for an empty or text-only one, which the pack skips;
    // markup that is not well-formed is a TypeError.
    static std::shared_ptr<flash::xml::XML> document(const std::u16string& text);
};

}  // namespace preloader
