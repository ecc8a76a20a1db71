/*
 * Registers the class with the runtime during static initialisation, exposing the three algorithm
 * names as static fields and declaring no constructor, since it holds only constants.
 */
#include "flash/utils/CompressionAlgorithm.h"

#include "flash/core/Registration.h"

namespace flash::utils {
namespace {
const auto registration = Registration<CompressionAlgorithm>(u"flash.utils.CompressionAlgorithm", u"Object")
                              .noConstructor()
                              .staticField(u"ZLIB", &CompressionAlgorithm::ZLIB)
                              .staticField(u"DEFLATE", &CompressionAlgorithm::DEFLATE)
                              .staticField(u"LZMA", &CompressionAlgorithm::LZMA);
}  // namespace
}  // namespace flash::utils
