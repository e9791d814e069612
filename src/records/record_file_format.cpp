#include "records/record_file_format.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>

namespace trudgemere {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The longest beginning of `text` that reads as a number, rounded once to the
// nearest float (not through a double on the way); 0 when it holds none.
// Parsed by hand and converted with from_chars so that the result does not
// depend on the locale. Beyond a float's range it is held at the largest float.
float leadingNumber(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string number;
    bool anyDigit = false;
    // Where the first significant digit stands against the point: 1 for 5.0,
    // 0 for .5, -2 for .005; with the exponent it tells a huge from a tiny number.
    long long magnitude = 0;
    bool significant = false;
    while (i < text.size() && isDigit(text[i])) {
        significant = significant || text[i] != '0';
        if (significant) ++magnitude;
        number += text[i++];
        anyDigit = true;
    }
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && isDigit(text[i])) {
            if (!significant && text[i] == '0') --magnitude;
            significant = significant || text[i] != '0';
            number += text[i++];
            anyDigit = true;
        }
    }
    if (!anyDigit) return 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        // The exponent counts only when digits follow its letter and sign.
        std::size_t j = i + 1;
        std::string exponent = "e";
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            exponent += text[j++];
        }
        const std::size_t digitsStart = j;
        long long power = 0;
        while (j < text.size() && isDigit(text[j])) {
            power = std::min(power * 10 + (text[j] - '0'), 1000000LL);
            exponent += text[j++];
        }
        if (j > digitsStart) {
            number += exponent;
            magnitude += negativeExponent ? -power : power;
        }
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

}  // namespace

std::string readLabel(std::string_view line) {
    const std::size_t start = line.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string() : std::string(line.substr(start));
}

float readNumber(std::string_view line) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) return 0;
    line.remove_prefix(start);
    return leadingNumber(line.substr(0, line.find_first_of(" ,")));
}

std::string writableLabel(std::string_view label) {
    std::string text(label);
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

std::string joinRecordLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace trudgemere
