#include "records/record_file_format.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace trudgemere {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The longest beginning of `text` that reads as a number, as a double; 0 when
// it holds none. Parsed by hand and converted with from_chars so that the
// result does not depend on the locale.
double leadingNumber(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string number;
    bool anyDigit = false;
    while (i < text.size() && isDigit(text[i])) { number += text[i++]; anyDigit = true; }
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && isDigit(text[i])) { number += text[i++]; anyDigit = true; }
    }
    if (!anyDigit) return 0;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        // The exponent counts only when digits follow its letter and sign.
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            exponent += text[j++];
        }
        const std::size_t digitsStart = j;
        while (j < text.size() && isDigit(text[j])) exponent += text[j++];
        if (j > digitsStart) number += exponent;
        else negativeExponent = false;
    }
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small underflows to 0; too large (a huge exponent or hundreds of
        // digits) is held at the top of the range below.
        value = negativeExponent ? 0 : HUGE_VAL;
    } else if (result.ec != std::errc{}) {
        value = 0;
    }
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
    line = line.substr(0, line.find_first_of(" ,"));
    const double value = leadingNumber(line);
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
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
