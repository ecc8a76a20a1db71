// The message of a caught failure as the host's log lines quote it.
#pragma once
#include <exception>
#include <string>

namespace host {

// A runtime error's own message; the text of any other exception.
std::u16string errorMessage(const std::exception& error);

}  // namespace host
