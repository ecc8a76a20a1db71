// The effect registry: makes effects by type code with ids from one counter and keeps them by id
// until they are removed.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <span>

#include "com/jostrel/effect/BaseEffect.h"
#include "flash/core/Object.h"

namespace com::jostrel::effect {

class EffectManager final : public flash::Object {
    struct Token {};

public:
    explicit EffectManager(Token) {}

    static std::shared_ptr<EffectManager> Instance();

    // The counter's value; the counter then moves on.
    int32_t getEffectID();
    // A new effect of the code's class with the next id, neither initialised nor registered;
    // nothing, and no id used, for a code that names no effect.
    std::shared_ptr<BaseEffect> creatEffectByEffectType(int32_t type);
    // Made, initialised on the target with the further arguments, registered and returned.
    std::shared_ptr<BaseEffect> creatEffect(int32_t type, const std::shared_ptr<flash::Object>& target,
                                            std::span<const flash::Value> rest = {});
    // The registered effect of the lowest id whose target is that very object.
    std::shared_ptr<BaseEffect> getEffectByTarget(const std::shared_ptr<flash::Object>& target) const;
    void removeEffect(const std::shared_ptr<BaseEffect>& effect);

    size_t registeredCount() const { return effects_.size(); }

private:
    std::map<int32_t, std::shared_ptr<BaseEffect>> effects_;
    int32_t nextId_ = 0;
};

}  // namespace com::jostrel::effect
