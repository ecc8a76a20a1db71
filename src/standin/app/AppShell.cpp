#include "standin/app/AppShell.h"

#include "flash/display/Stage.h"
#include "flash/filesystem/File.h"
#include "flash/filesystem/FileStream.h"
#include "flash/system/LoaderContext.h"

namespace standin {

bool AppShell::start() {
    std::shared_ptr<flash::utils::ByteArray> bytes;
    try {
        auto stream = flash::create<flash::filesystem::FileStream>();
        stream->open(flash::filesystem::File::applicationDirectory()->resolvePath(HOST_MOVIE), u"read");
        bytes = flash::create<flash::utils::ByteArray>();
        if (stream->bytesAvailable() > 0) stream->readBytes(*bytes, 0, stream->bytesAvailable());
        stream->close();
    } catch (const std::exception&) {
        return false;
    }
    if (beforeStart) beforeStart();
    loader_ = flash::create<flash::display::Loader>();
    flash::display::Stage::current()->addChildAt(loader_, 0);
    auto context = flash::create<flash::system::LoaderContext>(false, std::make_shared<flash::system::ApplicationDomain>());
    context->allowCodeImport = true;
    loader_->loadBytes(bytes, context);
    ++starts_;
    return true;
}

void AppShell::restartSoon() {
    player_.post([this] {
        if (loader_) {
            loader_->unloadAndStop();
            if (auto parent = loader_->parentObject()) parent->removeChild(loader_);
            loader_.reset();
        }
        // Whatever the old host put on the stage goes with it, as with the process.
        auto stage = flash::display::Stage::current();
        stage->removeChildren();
        start();
    });
}

std::shared_ptr<flash::display::DisplayObject> AppShell::host() const {
    return loader_ ? loader_->content() : nullptr;
}

}  // namespace standin
