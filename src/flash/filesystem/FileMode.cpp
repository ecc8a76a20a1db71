/*
 * Registers FileMode for scripts as a class without a constructor that carries the four mode
 * strings, the same constants that FileStream's open and openAsync compare their mode with.
 */
#include "flash/filesystem/FileMode.h"

#include "flash/core/Registration.h"

namespace flash::filesystem {
namespace {
const auto registration = Registration<FileMode>(u"flash.filesystem.FileMode", u"Object")
                              .noConstructor()
                              .staticField(u"READ", &FileMode::READ)
                              .staticField(u"WRITE", &FileMode::WRITE)
                              .staticField(u"APPEND", &FileMode::APPEND)
                              .staticField(u"UPDATE", &FileMode::UPDATE);
}  // namespace
}  // namespace flash::filesystem
