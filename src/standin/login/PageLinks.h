// What the stand-in web view reads of a page: its sign-in form and its first link.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace standin {

struct PageLinks {
    struct Form {
        std::string action;  // as written; empty means the page's own address
        bool post = false;
    };

    // The first <form> of the page.
    static std::optional<Form> firstForm(std::string_view html);
    // The href of the first <a> of the page.
    static std::optional<std::string> firstLink(std::string_view html);
    // The value of attribute `name` inside one tag's text, quoted or bare; the five standard
    // entities of markup are decoded.
    static std::optional<std::string> attribute(std::string_view tag, std::string_view name);
    // `reference` resolved against the absolute address `base` (absolute, "//host", "/path" or relative).
    static std::string resolve(std::string_view base, std::string_view reference);
};

}  // namespace standin
