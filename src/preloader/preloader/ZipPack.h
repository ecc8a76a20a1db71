// Lineage B's UI configuration pack: a ZIP archive whose entries, in stored order, are the
// documents; the archive reader reports on a later turn of the loop.
#pragma once
#include <memory>

#include "flash/zip/ZipArchive.h"
#include "preloader/UiConfigPack.h"

namespace preloader {

class ZipPack : public UiConfigPack {
public:
    ~ZipPack() override;
    // A damaged archive, or an entry whose markup is not well-formed, fails the whole pack.
    void unpack(const std::shared_ptr<flash::utils::ByteArray>& body, Done done, Failed failed) override;

private:
    void __onZipParaComplete();
    void fail(const std::u16string& why);
    void drop();

    std::shared_ptr<flash::zip::ZipArchive> zip_;
    flash::events::EventDispatcher::ListenerHandle onComplete_ = 0;
    Done done_;
    Failed failed_;
};

}  // namespace preloader
