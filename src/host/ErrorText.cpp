/*
 * Prefers a runtime error's own message and decodes what() as UTF-8 for other exceptions.
 */
#include "host/ErrorText.h"

#include "flash/core/Error.h"
#include "flash/core/Utf8.h"

namespace host {

std::u16string errorMessage(const std::exception& error) {
    if (const auto* runtime = dynamic_cast<const flash::Error*>(&error)) return runtime->message();
    return flash::fromUtf8(error.what());
}

}  // namespace host
