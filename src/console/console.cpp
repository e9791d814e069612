#include "console/console.h"

#include <string>

namespace trudgemere {

void clearScreen(Game& game) { game.screen.clear(); }

void setColour(Game& game, float colour) { game.screen.setColour(static_cast<int>(colour)); }

void moveCursor(Game& game, float row, float column) {
    game.screen.moveCursor(static_cast<int>(row), static_cast<int>(column));
}

void printText(Game& game, std::string_view text) { game.screen.writeItem(text); }

void printNumber(Game& game, double value) { game.screen.writeItem(formatNumber(value)); }

void printMoney(Game& game, MoneyField field, double thousands) {
    game.screen.writeItem(formatMoney(field, thousands));
}

void printSpaces(Game& game, int count) {
    static const std::string spaces(Screen::columns, ' ');
    for (; count > 0; count -= Screen::columns) {
        game.screen.writeText(std::string_view(spaces).substr(0, static_cast<std::size_t>(count)));
    }
}

void endLine(Game& game) { game.screen.newLine(); }

}  // namespace trudgemere
