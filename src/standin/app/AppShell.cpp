#include "standin/app/AppShell.h"

#include "flash/display/Stage.h"
#include "flash/filesystem/File.h"
#include "flash/filesystem/FileStream.h"
#include "flash/swf/FormatError.h"
#include "flash/swf/MovieReader.h"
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
    // The first movie's frame size is the stage's own: the size that the scaling modes fit to the
    // surface and that the stage then reports.
    auto stage = flash::display::Stage::current();
    try {
        const auto header = flash::swf::MovieReader::read(bytes->view()).header;
        stage->setMovieSize(static_cast<int32_t>(header.width()), static_cast<int32_t>(header.height()));
    } catch (const flash::swf::FormatError&) {
        // The loader reports the broken movie itself.
    }
    loader_ = flash::create<flash::display::Loader>();
    stage->addChildAt(loader_, 0);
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
