// The header values of every avatar resource loaded in the run, by request url, for the game client.
#pragma once
#include <memory>

#include "flash/core/Object.h"
#include "flash/utils/Dictionary.h"

namespace com::jostrel::loader {

class LoaderHeaderList final : public flash::Object {
public:
    // Request url (lower case, query cut) to the header object of that avatar resource.
    static std::shared_ptr<flash::utils::Dictionary> avatarShowNamePos();
    static void setAvatarShowNamePos(std::shared_ptr<flash::utils::Dictionary> table);
};

}  // namespace com::jostrel::loader
