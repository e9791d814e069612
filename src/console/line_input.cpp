#include "console/line_input.h"

#include <cctype>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

namespace trudgemere {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view skipBlanks(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && isBlank(line[start])) ++start;
    return line.substr(start);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A float holds what it can: a number beyond its range is held at the largest one.
float toFloat(double value) {
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

// A whole number after "&H", "&O" or "&B"; the digits that fit the base are taken.
double radixNumber(std::string_view digits, int base) {
    double value = 0;
    for (char c : digits) {
        const int lower = std::tolower(static_cast<unsigned char>(c));
        int digit = -1;
        if (isDigit(c)) digit = c - '0';
        else if (lower >= 'a' && lower <= 'f') digit = lower - 'a' + 10;
        if (digit < 0 || digit >= base) break;
        value = value * base + digit;
    }
    return value;
}

// The letters that begin an exponent.
bool isExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// The typed decimal rounded once to the nearest float, not through a double.
float decimalNumber(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t start = !text.empty() && (negative || text[0] == '+') ? 1 : 0;
    // Up to seven digits and nothing that would go on with the number: a
    // whole number a float holds exactly, so no rounding to do (-0 stays -0).
    {
        std::size_t i = start;
        std::int32_t whole = 0;
        while (i < text.size() && i - start < 8 && isDigit(text[i])) {
            whole = whole * 10 + (text[i++] - '0');
        }
        const bool goesOn = i < text.size() && (isDigit(text[i]) || text[i] == '.' ||
                                                isExponentLetter(text[i]));
        if (i > start && i - start <= 7 && !goesOn) {
            const float magnitude = static_cast<float>(whole);
            return negative ? -magnitude : magnitude;
        }
    }
    // The longest beginning that reads as a decimal: digits, a point and
    // digits, then an exponent when digits follow its letter and optional sign.
    std::size_t i = start;
    std::size_t digits = 0;
    const auto skipDigits = [&] {
        for (; i < text.size() && isDigit(text[i]); ++i) ++digits;
    };
    skipDigits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        skipDigits();
    }
    if (digits == 0) return 0;
    std::string number(text.substr(start, i - start));
    if (i < text.size() && isExponentLetter(text[i])) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t exponentDigits = j;
        while (j < text.size() && isDigit(text[j])) ++j;
        if (j > exponentDigits) number.append("e").append(text.substr(i + 1, j - i - 1));
    }
    // Rounded straight to a float from the digits.
    float magnitude = 0;
    const auto read = std::from_chars(number.data(), number.data() + number.size(), magnitude);
    if (read.ec != std::errc()) {
        // Out of a float's range: the largest float above it, zero below it.
        // A double tells which; strtod when the number is out of its range too.
        double wide = 0;
        if (std::from_chars(number.data(), number.data() + number.size(), wide).ec != std::errc()) {
            wide = std::strtod(number.c_str(), nullptr);
        }
        magnitude = wide > FLT_MAX ? FLT_MAX : 0.0f;
    }
    return negative ? -magnitude : magnitude;
}

// Writes the prompt, then reads one line into `typed` (the line editor of
// readLine) and returns its length.
std::size_t typeLine(Game& game, std::string_view prompt, bool questionMark,
                     char (&typed)[maxLineLength]) {
    Screen& screen = game.screen;
    if (questionMark && prompt.size() + 2 <= maxLineLength) {
        // The prompt and its "? " as one text, put together in the line's
        // room before anything is typed there.
        std::memcpy(typed, prompt.data(), prompt.size());
        std::memcpy(typed + prompt.size(), "? ", 2);
        screen.writeText(std::string_view(typed, prompt.size() + 2));
    } else {
        screen.writeText(prompt);
        if (questionMark) screen.writeText("? ");
    }
    // Typed characters arrive a run at a time, straight into the line's room;
    // those past the longest line go to `dropped`, neither kept nor echoed.
    char dropped[64];
    std::size_t length = 0;
    for (;;) {
        const bool full = length == maxLineLength;
        const std::span<char> room = full ? std::span<char>(dropped)
                                          : std::span<char>(typed + length, maxLineLength - length);
        const Typing typing = game.platform.terminal.readTyping(screen, room);
        if (!full && typing.characters > 0) {
            // One text: the same cells, cursor and transcript as echoing each
            // character in turn.
            screen.writeText(std::string_view(typed + length, typing.characters));
            length += typing.characters;
        }
        if (!typing.endedBy) continue;
        switch (*typing.endedBy) {
            case Key::Kind::enter:
                screen.newLine();
                return length;
            case Key::Kind::backspace:
            case Key::Kind::left:
                if (length > 0) {
                    --length;
                    screen.eraseBack();
                }
                break;
            case Key::Kind::escape:
                for (; length > 0; --length) screen.eraseBack();
                break;
            case Key::Kind::character:
                break;
        }
    }
}

}  // namespace

std::string readLine(Game& game, std::string_view prompt, bool questionMark) {
    char typed[maxLineLength];
    return std::string(typed, typeLine(game, prompt, questionMark, typed));
}

std::string textAnswer(std::string_view line) {
    line = skipBlanks(line);
    if (!line.empty() && line.front() == '"') {
        line.remove_prefix(1);
        return std::string(line.substr(0, line.find('"')));
    }
    return std::string(line.substr(0, line.find(',')));
}

float numberAnswer(std::string_view line) {
    // One digit alone, the usual answer to an offer.
    if (line.size() == 1 && isDigit(line[0])) return static_cast<float>(line[0] - '0');
    line = skipBlanks(line);
    if (line.size() >= 2 && line[0] == '&') {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(line[1])));
        const int base = letter == 'H' ? 16 : letter == 'O' ? 8 : letter == 'B' ? 2 : 0;
        if (base != 0) return toFloat(radixNumber(line.substr(2), base));
    }
    return decimalNumber(line);
}

// The answers are read from the typed room itself: no string of the line.
std::string inputText(Game& game, std::string_view prompt, bool questionMark) {
    char typed[maxLineLength];
    return textAnswer(std::string_view(typed, typeLine(game, prompt, questionMark, typed)));
}

float inputNumber(Game& game, std::string_view prompt, bool questionMark) {
    char typed[maxLineLength];
    return numberAnswer(std::string_view(typed, typeLine(game, prompt, questionMark, typed)));
}

}  // namespace trudgemere
