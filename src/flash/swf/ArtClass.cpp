/*
 * Builds a class record that constructs through its base and hands instances to the art provider
 * when a symbol is linked.
 */
#include "flash/swf/ArtClass.h"

namespace flash::swf {

ArtClass::ArtClass(std::u16string name, std::shared_ptr<const ClassInfo> base, std::string library,
                   std::shared_ptr<const ArtProvider> art, std::optional<uint16_t> symbol)
    : ClassInfo(std::move(name), base->name(), std::move(library)), art_(std::move(art)), symbol_(symbol) {
    // The base checks the arguments; any number reaches it.
    setConstructor(
        [base, art = art_, symbol](std::span<const Value> args, const ClassInfo* as) {
            // Both paths pass `as` on, so the base's constructor knows which class is being made.
            if (!art || !symbol) return base->constructAs(args, *as);
            const auto full = art->constructorArguments(*symbol, args);
            return base->constructAs(full, *as);
        },
        base->constructorParameters(), 0, true);
    setDynamic(base->isDynamic());
    // Moved last because the lines above still read base; the constructor lambda holds its own
    // copy.
    setBase(std::move(base));
}

void ArtClass::prepareInstance(Object& instance) const {
    if (art_ && symbol_) art_->attachArt(instance, *symbol_);
}

}  // namespace flash::swf
