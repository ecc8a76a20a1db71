/*
 * Holds the current director and publishes it, with its stage3d object, under the engine's class
 * name.
 */
#include "standin/client/com/morvane/game/Director.h"

#include "flash/core/Registration.h"
#include "standin/client/ClientModule.h"

namespace com::morvane::game {

namespace {
// Null until startAfresh() first runs, so instance() can return null. Each later run puts a new
// director here, while a pointer taken earlier keeps the old one.
std::shared_ptr<Director> current;
}  // namespace

std::shared_ptr<Director> Director::instance() {
    return current;
}

void Director::startAfresh() {
    current = flash::create<Director>();
}

void Director::initialize() {
    Object::initialize();
    stage3d = flash::newObject({{u"touchableChildren", flash::Value(true)}});
}

const auto registration =
    flash::Registration<Director>(u"com.morvane.game.Director", u"Object", standin::ClientModule::LIBRARY)
        .staticAccessor(u"instance", &Director::instance)
        .field(u"stage3d", &Director::stage3d);

}  // namespace com::morvane::game
