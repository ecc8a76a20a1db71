// The create request's field set that the stand-in server expects of a platform played by an edition.
#pragma once
#include "edition/Editions.h"
#include "gameserver/ServerConfig.h"

namespace testsupport {

inline gameserver::RegisterFields registerFieldsOf(edition::EditionId id) {
    const auto& profile = edition::Editions::get(id).registration;
    if (profile.sendsJumpnovice) return gameserver::RegisterFields::LineageA;
    return profile.sendsPlayfb ? gameserver::RegisterFields::LineageBWithPlayfb : gameserver::RegisterFields::LineageB;
}

}  // namespace testsupport
