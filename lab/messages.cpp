/*
 * Builds messages of bounded width from free text and file names, counting characters and not
 * bytes. Both quoted and messageLine split their text with charactersOf first, so a cut never
 * falls inside a UTF-8 sequence. naming works out the room its fixed words leave and has quoted
 * shorten the name to fit.
 */
#include "messages.h"

#include <algorithm>
#include <vector>

namespace trudgemere::lab {

namespace {

constexpr std::size_t leastQuotedRoom = 12;
constexpr std::string_view ellipsis = "...";

bool startsCharacter(unsigned char byte) {
    return (byte & 0xC0) != 0x80;
}

// The characters of `text` (each its bytes), control characters as '?'.
std::vector<std::string> charactersOf(std::string_view text) {
    std::vector<std::string> characters;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            characters.emplace_back("?");
        } else if (startsCharacter(byte) || characters.empty()) {
            // "£" is the bytes C2 A3: C2 opens an entry and A3 joins it below. A continuation byte
            // at the very start opens its own, as there is no entry to join.
            characters.emplace_back(1, c);
        } else {
            characters.back() += c;
        }
    }
    return characters;
}

}  // namespace

std::size_t columnsOf(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return startsCharacter(static_cast<unsigned char>(c));
    }));
}

std::string quoted(std::string_view text, std::size_t room) {
    const std::size_t inside = std::max(room, leastQuotedRoom) - 2;
    const std::vector<std::string> characters = charactersOf(text);
    std::string out = "'";
    if (characters.size() <= inside) {
        for (const std::string& c : characters) out += c;
    } else {
        // The end of a name (a file's own name) tells more than its middle.
        const std::size_t kept = inside - ellipsis.size();
        // A room of 30 leaves 28 inside the quotes and 25 beside the dots: 8 from the start, 17
        // from the end.
        const std::size_t head = kept / 3, tail = kept - head;
        for (std::size_t i = 0; i < head; ++i) out += characters[i];
        out += ellipsis;
        for (std::size_t i = characters.size() - tail; i < characters.size(); ++i)
            out += characters[i];
    }
    return out + "'";
}

std::string naming(std::string_view before, std::string_view name, std::string_view after,
                   std::size_t room) {
    const std::size_t fixed = columnsOf(before) + columnsOf(after);
    // Subtracting only when room is left keeps the unsigned value from wrapping. Given 0, quoted
    // still takes up to 12 columns.
    return std::string(before) + quoted(name, room > fixed ? room - fixed : 0) + std::string(after);
}

std::string messageLine(std::string_view text) {
    std::string line(messagePrefix);
    const std::vector<std::string> characters = charactersOf(text);
    if (characters.size() <= messageColumns) {
        for (const std::string& c : characters) line += c;
    } else {
        // Of the 64 columns after the prefix, 61 go to the text and 3 to the dots.
        for (std::size_t i = 0; i + ellipsis.size() < messageColumns; ++i) line += characters[i];
        line += ellipsis;
    }
    return line + "\n";
}

}  // namespace trudgemere::lab
