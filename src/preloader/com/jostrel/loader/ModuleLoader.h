// Loads a code module for the download queue into the module domain, DisplayLoader.Context, so
// that its classes are found by full name: checks the header of a module whose md5 is listed and
// rebuilds a module kept in the reordered form.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "com/jostrel/loader/DisplayLoader.h"
#include "flash/core/ClassInfo.h"

namespace com::jostrel::loader {

class ModuleLoader : public DisplayLoader {
public:
    // The check header: five unread bytes, the module's md5 text, then the module.
    static constexpr uint32_t CHECK_HEADER_LENGTH = 37;
    // A module that differs from its listed size by this much or more fails the header check.
    static constexpr int64_t SIZE_TOLERANCE = 3000;
    // The reordered form: a leading block that is dropped, the movie from offset 3 + TRAILING_BLOCK
    // on, then the movie's bytes 3 up to that offset.
    static constexpr uint32_t LEADING_BLOCK = 16;
    static constexpr uint32_t TRAILING_BLOCK = 16;

    void loadFromBytes(const Bytes& bytes, const Info& info) override;
    // The header check of a listed module, then the load into the module domain.
    void analyMd5(const Bytes& bytes);
    // The movie rebuilt from the reordered form, in a new buffer ("" when the bytes are too short
    // for it); the input's read position ends at its end.
    static Bytes decry(const Bytes& bytes);
    // Fails for a name that the module domain does not define.
    static std::shared_ptr<flash::ClassInfo> getDefinition(std::u16string_view name);
    static bool hasDefinition(std::u16string_view name);
    void dispose() override;

private:
    bool passesSizeTest(uint32_t length) const;

    Bytes bytes1;  // the module behind a check header
    Bytes bytes2;  // the module rebuilt from the reordered form
};

}  // namespace com::jostrel::loader
