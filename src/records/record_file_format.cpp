#include "records/record_file_format.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace trudgemere {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of a number, with at most one point among them, as scanned from
// `at`: where they end, how many there are, and the first 7 of them as a whole
// number with how many of those follow the point.
struct Digits {
    std::size_t end = 0;
    long count = 0, whole = 0, decimals = 0;
};

Digits scanDigits(std::string_view text, std::size_t at) {
    Digits digits;
    const auto take = [&](bool afterPoint) {
        for (; at < text.size() && isDigit(text[at]); ++at) {
            if (++digits.count > 7) continue;
            digits.whole = digits.whole * 10 + (text[at] - '0');
            digits.decimals += afterPoint;
        }
    };
    take(false);
    if (at < text.size() && text[at] == '.') {
        ++at;
        take(true);
    }
    digits.end = at;
    return digits;
}

// Where the first significant digit of `digits` (digits with at most one
// point) stands against the point: 1 for 5.0, 0 for .5, -2 for .005, 0 when
// all are zeros. With the exponent it tells a huge number from a tiny one.
long long magnitudeOf(std::string_view digits) {
    const std::size_t point = std::min(digits.find('.'), digits.size());
    const std::size_t first = digits.find_first_not_of("0.");
    if (first == std::string_view::npos) return 0;
    return first < point ? static_cast<long long>(point - first)
                         : -static_cast<long long>(first - point - 1);
}

// The longest beginning of `text` that reads as a number, rounded once to the
// nearest float (not through a double on the way); 0 when it holds none.
// Scanned by hand and converted with from_chars, straight from the text, so
// that the result does not depend on the locale. Beyond a float's range it is
// held at the largest float. Never inlined: the common whole numbers are read
// before it, and its string would otherwise give every read a larger stack frame.
[[gnu::noinline]] float leadingNumber(std::string_view text) {
    std::size_t start = 0;
    bool negative = false;
    if (start < text.size() && (text[start] == '+' || text[start] == '-')) {
        negative = text[start++] == '-';
    }
    const Digits digits = scanDigits(text, start);
    if (digits.count == 0) return 0;
    const std::size_t i = digits.end;
    const bool exponentFollows =
        i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd');
    if (digits.count <= 7 && !exponentFollows) {
        // A plain number of at most 7 digits, as every record file the game
        // writes holds: the whole number and the power of ten are both floats
        // exactly, so one division rounded from double to float is the
        // correctly rounded value that from_chars gives, at a fraction of its cost.
        static constexpr double powersOfTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
        const double exact = static_cast<double>(digits.whole) / powersOfTen[digits.decimals];
        const float value = static_cast<float>(exact);
        return negative ? -value : value;
    }
    long long magnitude = magnitudeOf(text.substr(start, i - start));
    std::size_t end = i;
    bool fortranExponent = false;  // written with D, which from_chars does not read
    if (exponentFollows) {
        // The exponent counts only when digits follow its letter and sign.
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            negativeExponent = text[j++] == '-';
        const std::size_t digitsStart = j;
        long long power = 0;
        while (j < text.size() && isDigit(text[j])) {
            power = std::min(power * 10 + (text[j] - '0'), 1000000LL);
            ++j;
        }
        if (j > digitsStart) {
            end = j;
            fortranExponent = text[i] == 'D' || text[i] == 'd';
            magnitude += negativeExponent ? -power : power;
        }
    }
    std::string_view number = text.substr(start, end - start);
    std::string spelled;
    if (fortranExponent) {
        spelled = number;
        spelled[i - start] = 'e';
        number = spelled;
    }
    float value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small underflows to 0; too large (a huge exponent or hundreds of
        // digits) is held at the largest float.
        value = magnitude > 0 ? FLT_MAX : 0;
    } else if (result.ec != std::errc{}) {
        value = 0;
    }
    if (std::isinf(value)) value = FLT_MAX;
    return negative ? -value : value;
}

// The number at the start of `text` when it is a whole number of at most 7
// digits, with an optional sign, that no point, exponent or further digit
// continues: every count the game writes. Read here in one short loop, and
// exact as a float; any other text is left to leadingNumber.
std::optional<float> shortWholeNumber(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    bool negative = false;
    if (at < end && (*at == '+' || *at == '-')) negative = *at++ == '-';
    const char* const digits = at;
    // An eighth digit rules it out. Measured from the end, not added to the
    // start: an empty line's text may have no bytes at all to point into.
    const char* const limit = digits + std::min<std::ptrdiff_t>(end - digits, 8);
    std::uint32_t whole = 0;
    for (; at < limit && isDigit(*at); ++at)
        whole = whole * 10 + static_cast<std::uint32_t>(*at - '0');
    const auto count = at - digits;
    // The space the game writes after every number is looked for first.
    const bool continued =
        at < end && *at != ' ' &&
        (isDigit(*at) || *at == '.' || *at == 'E' || *at == 'e' || *at == 'D' || *at == 'd');
    if (count == 0 || count > 7 || continued) return std::nullopt;
    const float value = static_cast<float>(whole);
    return negative ? -value : value;
}

// LF and CR in a label would split its line and shift every entry after it:
// they become spaces. Labels hardly ever hold one, so two quick searches
// tell before any byte is looked at one by one.
void blankLineEnds(char* start, char* end) {
    const auto length = static_cast<std::size_t>(end - start);
    if (length == 0) return;
    if (std::memchr(start, '\n', length) == nullptr && std::memchr(start, '\r', length) == nullptr) {
        return;
    }
    std::replace_if(start, end, [](char c) { return c == '\n' || c == '\r'; }, ' ');
}

}  // namespace

std::string readLabel(std::string_view line) {
    return std::string(labelIn(line));
}

std::string_view labelIn(std::string_view line) {
    // Nearly every label starts with its title or name: those need no search.
    if (line.empty() || line[0] != ' ') return line;
    return line.substr(std::min(line.find_first_not_of(' '), line.size()));
}

float readNumber(std::string_view line) {
    const char* start = line.data();
    const char* const end = start + line.size();
    while (start < end && *start == ' ') ++start;
    const std::string_view text(start, static_cast<std::size_t>(end - start));
    if (const std::optional<float> whole = shortWholeNumber(text)) return *whole;
    // A space or a comma is never part of a number, so the number read from
    // the rest ends at the first of them, if not before.
    return leadingNumber(text);
}

std::string writableLabel(std::string_view label) {
    std::string text(label);
    blankLineEnds(text.data(), text.data() + text.size());
    return text;
}

RecordFileBytes::RecordFileBytes(std::size_t lines, std::size_t labelBytes)
    : bytes_(lines * lineRoom + labelBytes, '\0') {}

void RecordFileBytes::grow(std::size_t count) {
    bytes_.resize(std::max(2 * bytes_.size(), used_ + count));
}

void RecordFileBytes::addNumber(float value) {
    static_assert(longestNumber + 2 <= lineRoom);
    char* const start = room(lineRoom);
    char* const end = writeNumber(start, value);
    std::memcpy(end, "\r\n", 2);
    used_ += static_cast<std::size_t>(end + 2 - start);
}

void RecordFileBytes::addLabel(std::string_view label) {
    char* const start = room(label.size() + 2);
    std::memcpy(start, label.data(), label.size());
    char* const end = start + label.size();
    blankLineEnds(start, end);
    std::memcpy(end, "\r\n", 2);
    used_ += label.size() + 2;
}

std::string RecordFileBytes::take() {
    bytes_.resize(used_);
    return std::move(bytes_);
}

}  // namespace trudgemere
