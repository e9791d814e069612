#include "testing/golden_dump.h"

#include <vector>

#include "console/cp437.h"

namespace trudgemere::testing {

namespace {

const char* kindName(ScreenKind kind) { return kind == ScreenKind::paint ? "paint" : "prompt"; }

}  // namespace

void foldScreen(Digest& digest, const Screen& screen) {
    for (int row = 1; row <= Screen::rows; ++row) {
        digest.add(screen.rowView(row));
        digest.add(screen.rowColours(row));
    }
    digest.add(screen.cursorRow());
    digest.add(screen.cursorColumn());
}

void appendDumpScreen(std::string& dump, int number, ScreenKind kind, const Screen& screen) {
    Digest cells;
    foldScreen(cells, screen);
    char header[96];
    std::snprintf(header, sizeof header, "== screen %d %s cursor %d,%d cells %s\n", number,
                  kindName(kind), screen.cursorRow(), screen.cursorColumn(), cells.hex().c_str());
    dump += header;
    for (int row = 1; row <= Screen::rows; ++row) {
        char label[8];
        std::snprintf(label, sizeof label, "%2d|", row);
        dump += label;
        dump += toUtf8(screen.rowView(row));
        dump += '|';
        dump += screen.rowColours(row);
        dump += '\n';
    }
}

void appendDumpSection(std::string& dump, std::string_view title, std::string_view bytes) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; !bytes.empty();) {
        const std::size_t end = bytes.find('\n', start);
        lines.push_back(bytes.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    dump += "== ";
    dump += title;
    dump += " (" + std::to_string(lines.size()) + (lines.size() == 1 ? " line)\n" : " lines)\n");
    for (const std::string_view line : lines) {
        dump += '|';
        dump += toUtf8(line);
        dump += '\n';
    }
}

}  // namespace trudgemere::testing
