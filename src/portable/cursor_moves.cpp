#include "portable/cursor_moves.h"

#include <optional>

#include "model/screen.h"

namespace trudgemere {

namespace {

void appendNumber(std::string& out, int n) {
    char digits[12];
    int length = 0;
    do {
        digits[length++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (length > 0) out += digits[--length];
}

void keepShorter(std::string& best, const std::string& candidate) {
    if (candidate.size() < best.size()) best = candidate;
}

// Ways of reaching column `to` on the cursor's row from column `from` (0: unknown).
std::string shortestColumnMove(int from, int to, bool columnAddress) {
    if (from == to) return "";
    std::string viaReturn = "\r";
    if (to > 1) appendCsi(viaReturn, to - 1, 'C');
    std::string best;
    if (columnAddress) appendCsi(best, to, 'G');
    if (best.empty() || viaReturn.size() < best.size()) best = viaReturn;
    if (from >= 1) {
        std::string relative;
        if (to > from) {
            appendCsi(relative, to - from, 'C');
        } else if (from - to <= 3) {
            relative.assign(static_cast<std::size_t>(from - to), '\b');
        } else {
            appendCsi(relative, from - to, 'D');
        }
        keepShorter(best, relative);
    }
    return best;
}

// Ways of reaching row `to` from row `from` (known), keeping the column; none
// when only an absolute move can get there.
// Line feeds only in column 1: a terminal whose driver turns LF into CR LF
// (as it does unless told otherwise) would move the cursor there anyway.
std::optional<std::string> shortestRowMove(int from, int to, int column, bool rowAddress) {
    if (from == to) return "";
    std::optional<std::string> best;
    if (rowAddress) {
        best.emplace();
        appendCsi(*best, to, 'd');
    }
    if (to == Screen::rows) return best;  // below the scroll region: only absolute moves
    std::string relative;
    if (to > from) {
        appendCsi(relative, to - from, 'B');
        if (column == 1 && to - from < static_cast<int>(relative.size()))
            relative.assign(static_cast<std::size_t>(to - from), '\n');
    } else {
        appendCsi(relative, from - to, 'A');
    }
    if (!best || relative.size() < best->size()) best = relative;
    return best;
}

}  // namespace

void appendCsi(std::string& out, int n, char final) {
    out += "\x1b[";
    if (n != 1) appendNumber(out, n);
    out += final;
}

std::string shortestMove(CursorPosition from, CursorPosition to, bool columnRowAddress) {
    if (from == to) return "";
    std::string best = "\x1b[";
    if (to.row != 1 || to.column != 1) appendNumber(best, to.row);
    if (to.column != 1) {
        best += ';';
        appendNumber(best, to.column);
    }
    best += 'H';
    if (from.row >= 1) {
        if (const auto rows = shortestRowMove(from.row, to.row, to.column, columnRowAddress))
            keepShorter(best, shortestColumnMove(from.column, to.column, columnRowAddress) + *rows);
    }
    return best;
}

}  // namespace trudgemere
