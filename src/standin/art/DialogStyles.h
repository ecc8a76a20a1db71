// The stand-in UI module's style document "standin.dialog", which builds a dialog window from the
// stand-in art: filter and text-format sets, the window with its background, title and close
// button, text and icon buttons, a per-state message field and an input field.
#pragma once
#include <string>

namespace standin::art {

const std::u16string& dialogStyles();

}  // namespace standin::art
