// The class record of a movie class without native code: a subclass of its declared base that
// gives each instance the art of its symbol (a sprite's timeline, a bitmap's pixels).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "flash/core/ClassInfo.h"

namespace flash::swf {

// Gives a new instance the art of a symbol; the display side of the loader implements it.
class ArtProvider {
public:
    virtual ~ArtProvider() = default;
    virtual void attachArt(Object& instance, uint16_t symbol) const = 0;
    // The arguments the base's constructor gets: a bitmap symbol's class is made at its own size
    // when code gives none.
    virtual std::vector<Value> constructorArguments(uint16_t, std::span<const Value> given) const {
        return {given.begin(), given.end()};
    }
};

class ArtClass : public ClassInfo {
public:
    // Constructs with the base's constructor; `symbol` is the art, if the movie links one.
    ArtClass(std::u16string name, std::shared_ptr<const ClassInfo> base, std::string library,
             std::shared_ptr<const ArtProvider> art, std::optional<uint16_t> symbol);

    std::optional<uint16_t> symbol() const { return symbol_; }
    void prepareInstance(Object& instance) const override;

private:
    std::shared_ptr<const ArtProvider> art_;
    std::optional<uint16_t> symbol_;
};

}  // namespace flash::swf
