// std::from_chars for float and double where the standard library lacks it:
// the libc++ of emscripten 3.1.6 has only the integer forms. Force-included
// into every file of the web build (web/CMakeLists.txt); where the library has
// its own, this adds nothing. The numbers are read with strtof and strtod in
// the C locale, which the program never leaves, and both round correctly, so
// they give what from_chars gives; like from_chars, a result too large for the
// type or too small to be anything but 0 is out of range and leaves the value.
#pragma once

#include <charconv>

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars)

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

namespace trudgemere_floating {

// Plain decimal forms only, as from_chars's general format takes them: an
// optional '-', digits with an optional point, an optional exponent.
inline bool startsDecimal(const char* first, const char* last) {
    if (first < last && *first == '-') ++first;
    return first < last && ((*first >= '0' && *first <= '9') || *first == '.');
}

inline bool anyNonZeroDigit(const char* first, const char* last) {
    for (; first < last && *first != 'e' && *first != 'E'; ++first) {
        if (*first >= '1' && *first <= '9') return true;
    }
    return false;
}

template <typename Number, typename Convert>
from_chars_result read(const char* first, const char* last, Number& value, Convert convert) {
    if (!startsDecimal(first, last)) return {first, errc::invalid_argument};
    const string text(first, last);
    char* end = nullptr;
    const Number read = convert(text.c_str(), &end);
    const char* stop = first + (end - text.c_str());
    if (stop == first) return {first, errc::invalid_argument};
    if (std::isinf(read) || (read == 0 && anyNonZeroDigit(first, stop)))
        return {stop, errc::result_out_of_range};
    value = read;
    return {stop, errc{}};
}

}  // namespace trudgemere_floating

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return trudgemere_floating::read(
        first, last, value, [](const char* text, char** end) { return strtof(text, end); });
}

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return trudgemere_floating::read(
        first, last, value, [](const char* text, char** end) { return strtod(text, end); });
}

}  // namespace std

#endif
