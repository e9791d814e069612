#include "console/line_input.h"

#include <cctype>
#include <cfloat>
#include <cstring>
#include <span>

#include "console/decimal_number.h"

namespace trudgemere {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view skipBlanks(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && isBlank(line[start])) ++start;
    return line.substr(start);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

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
        if (isDigit(c))
            digit = c - '0';
        else if (lower >= 'a' && lower <= 'f')
            digit = lower - 'a' + 10;
        if (digit < 0 || digit >= base) break;
        value = value * base + digit;
    }
    return value;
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
    return leadingDecimal(line);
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
