#include "console/console.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace trudgemere {

void clearScreen(Game& game) {
    game.screen.clear();
}

void moveCursor(Game& game, float row, float column) {
    game.screen.moveCursor(static_cast<int>(row), static_cast<int>(column));
}

namespace {

// The text of the last number printed that is not a small whole number, kept
// for the game with the bits of its value. Such a number is rounded from its
// exact digits (see isSmallWhole), and the one the game prints most, its
// version, comes three times a game (the banner twice, the closing screen):
// keeping it is some 0.4 million instructions fewer on 20 six-player games
// (1.3 %). ScreenTest.PrintedNumbersReadAsFormatNumberSays holds it to
// formatNumber.
struct KeptNumber {
    bool made = false;
    std::uint64_t bits = 0;
    std::string text;
};

}  // namespace

void printNumber(Game& game, double value) {
    NumberText room;
    if (isSmallWhole(value)) {
        game.screen.writeItem(formatNumber(value, room));
        return;
    }
    KeptNumber& kept = game.kept.get<KeptNumber>();
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (!kept.made || bits != kept.bits) {
        kept.text = formatNumber(value, room);
        kept.bits = bits;
        kept.made = true;
    }
    game.screen.writeItem(kept.text);
}

void printMoney(Game& game, MoneyField field, double thousands) {
    MoneyText room;
    game.screen.writeItem(formatMoney(field, thousands, room));
}

void printSpaces(Game& game, int count) {
    static const std::string spaces(Screen::columns, ' ');
    for (; count > 0; count -= Screen::columns) {
        game.screen.writeText(std::string_view(spaces).substr(0, static_cast<std::size_t>(count)));
    }
}

}  // namespace trudgemere
