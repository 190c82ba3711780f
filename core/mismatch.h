// Compile-time checks that name what they are about. A check is a consteval
// search that answers the first Mismatch it finds (what is wrong, the form
// and the row, page or item) or none; agreeWith<> turns a found one into a
// build error whose instantiation line shows the three texts, e.g.
//   In instantiation of 'constexpr bool agreeWith() [with Mismatch m =
//   Mismatch{Text{"row is not in the ordering list"}, Text{"Form 3903"},
//   Text{"3903X"}, true}]'
#pragma once
#include <string_view>

struct Text {
    char text[80] = {};
    constexpr Text() = default;
    constexpr Text(std::string_view s) {
        for (size_t i = 0; i < s.size() && i + 1 < sizeof text; i++) text[i] = s[i];
    }
    constexpr Text(const char *s) : Text(std::string_view(s)) {}
};

struct Mismatch {
    Text problem;  // what is wrong
    Text form;     // the form (or table) it is about
    Text item;     // the row, page, record or item
    bool found = false;
};

constexpr Mismatch disagreement(const char *problem, std::string_view form, std::string_view item) {
    return Mismatch{Text(problem), Text(form), Text(item), true};
}

template <Mismatch m>
constexpr bool agreeWith() {
    static_assert(!m.found, "the tables disagree: the Mismatch in the line above names what, the form and the item");
    return !m.found;
}
