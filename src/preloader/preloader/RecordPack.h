// Lineage A's UI configuration pack: one zlib stream whose bytes are records laid end to end, each
// a signed one-byte name length, the name, a big-endian 32-bit document length and the document.
#pragma once
#include "preloader/UiConfigPack.h"

namespace preloader {

class RecordPack : public UiConfigPack {
public:
    // Reads at once: a bad stream, a length that is negative or runs past the end, or a document
    // whose markup is not well-formed fails the whole pack.
    void unpack(const std::shared_ptr<flash::utils::ByteArray>& body, Done done, Failed failed) override;
};

}  // namespace preloader
