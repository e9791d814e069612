#include "console/console.h"

#include <array>
#include <cmath>
#include <string>

namespace trudgemere {

void clearScreen(Game& game) { game.screen.clear(); }

void moveCursor(Game& game, float row, float column) {
    game.screen.moveCursor(static_cast<int>(row), static_cast<int>(column));
}

namespace {

// Whole numbers below this, most of what the game prints (counts, ranks,
// years, people), are written from a table made when the program is built (a
// test holds every entry to formatNumber).
constexpr int tabledNumbers = 1000;

// The plain number format of a whole number: its sign (a blank when it is not
// negative), its digits and a blank.
struct TabledNumber {
    std::array<char, 5> text{};
    std::size_t length = 0;
};

constexpr auto tabledNumberTexts = [] {
    std::array<TabledNumber, 2 * tabledNumbers - 1> table{};
    for (int n = 1 - tabledNumbers; n < tabledNumbers; ++n) {
        TabledNumber& entry = table[static_cast<std::size_t>(n + tabledNumbers - 1)];
        std::array<char, 3> digits{};
        std::size_t count = 0;
        for (int left = n < 0 ? -n : n; count == 0 || left > 0; left /= 10) {
            digits[count++] = static_cast<char>('0' + left % 10);
        }
        entry.text[entry.length++] = n < 0 ? '-' : ' ';
        while (count > 0) entry.text[entry.length++] = digits[--count];
        entry.text[entry.length++] = ' ';
    }
    return table;
}();

std::string_view tabledNumber(int value) {
    const TabledNumber& entry = tabledNumberTexts[static_cast<std::size_t>(value + tabledNumbers - 1)];
    return std::string_view(entry.text.data(), entry.length);
}

}  // namespace

void printNumber(Game& game, double value) {
    // -0 has a sign of its own, so it is left to formatNumber.
    const bool tabled = std::fabs(value) < tabledNumbers && value == std::trunc(value) &&
                        !(value == 0 && std::signbit(value));
    if (tabled) {
        game.screen.writeItem(tabledNumber(static_cast<int>(value)));
    } else {
        game.screen.writeItem(formatNumber(value));
    }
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
