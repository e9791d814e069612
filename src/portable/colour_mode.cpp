/*
 * Settles how many colours a terminal gets and builds the escape sequences that set them.
 * colourModeFor picks the mode, and the sequence builders switch on it. Colours come in as PC
 * numbers and are translated through the tables here; for the 256-colour palette a nearest-match
 * search runs once and its result is kept.
 */
#include "portable/colour_mode.h"

#include <array>
#include <cstring>

namespace trudgemere {

namespace {

// ANSI foreground codes of the PC colours 0..7 (black, blue, green, cyan, red,
// magenta, brown, light grey); their bright forms 8..15 are 60 higher.
constexpr int ansiForeground[8] = {30, 34, 32, 36, 31, 35, 33, 37};

// The PC text palette in 24-bit colour.
constexpr unsigned pcPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The red, green and blue of entry 16..255 of the 256-colour palette.
constexpr unsigned paletteRgb(int entry) {
    if (entry >= 232) {
        // The grey ramp climbs in steps of 10: entry 232 is 8, entry 255 is 238.
        const unsigned grey = 8 + 10 * static_cast<unsigned>(entry - 232);
        return grey << 16 | grey << 8 | grey;
    }
    constexpr unsigned levels[6] = {0, 95, 135, 175, 215, 255};
    // The base-6 digits of the cube number pick the red, green and blue levels: entry 130 gives
    // 114, digits 3, 1, 0, so 175, 95, 0.
    const int cube = entry - 16;
    return levels[cube / 36] << 16 | levels[cube / 6 % 6] << 8 | levels[cube % 6];
}

constexpr int squaredDistance(unsigned a, unsigned b) {
    int sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

}  // namespace

ColourMode colourModeFor(const char* colorTerm, const char* term, const char* noColor,
                         int describedColours) {
    // Tested first, so that it wins even over an announced truecolor.
    if (noColor != nullptr && noColor[0] != '\0') return ColourMode::none;
    if (colorTerm != nullptr &&
        (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0)) {
        return ColourMode::trueColour;
    }
    // Comes after COLORTERM, which outranks the description, and before the TERM name, which does
    // not; -1 falls through as unknown.
    if (describedColours >= 0 && describedColours < 8) return ColourMode::none;
    if (term != nullptr && std::strstr(term, "256col") != nullptr) return ColourMode::palette256;
    return ColourMode::ansi16;
}

bool drawsScreens(const char* term) {
    return term == nullptr || std::strcmp(term, "dumb") != 0;
}

int palette256Entry(int colour) {
    // Filled on the first call. The search starts at 16 to keep the system entries out, and its
    // strict < leaves the lower entry in place on a tie.
    static const std::array<int, 16> nearest = [] {
        std::array<int, 16> entries{};
        for (int pc = 0; pc < 16; ++pc) {
            int best = 16;
            for (int entry = 17; entry <= 255; ++entry) {
                if (squaredDistance(paletteRgb(entry), pcPalette[pc]) <
                    squaredDistance(paletteRgb(best), pcPalette[pc])) {
                    best = entry;
                }
            }
            entries[pc] = best;
        }
        return entries;
    }();
    // The mask keeps the index inside the table whatever number comes in.
    return nearest[colour & 15];
}

std::string foregroundSgr(ColourMode mode, int colour) {
    colour &= 15;
    switch (mode) {
        case ColourMode::trueColour: {
            const unsigned rgb = pcPalette[colour];
            return "\x1b[38;2;" + std::to_string(rgb >> 16) + ";" +
                   std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF) + "m";
        }
        case ColourMode::palette256:
            return "\x1b[38;5;" + std::to_string(palette256Entry(colour)) + "m";
        case ColourMode::none:
            return "";
        case ColourMode::ansi16:
            break;
    }
    // Colour 12 is 4 plus the bright offset: 31 + 60 gives 91.
    return "\x1b[" + std::to_string(ansiForeground[colour & 7] + (colour >= 8 ? 60 : 0)) + "m";
}

std::string plainOnBlackSgr(ColourMode mode) {
    switch (mode) {
        case ColourMode::trueColour:
            // The 0 must lead, since it would clear a background set before it; 48 follows 40, so
            // the exact black replaces the themed one.
            return "\x1b[0;40;48;2;0;0;0m";
        case ColourMode::palette256:
            return "\x1b[0;40;48;5;16m";
        case ColourMode::none:
            return "\x1b[0m";
        case ColourMode::ansi16:
            break;
    }
    return "\x1b[0;40m";
}

std::string blackBackgroundSgr(ColourMode mode) {
    switch (mode) {
        case ColourMode::trueColour:
            return "\x1b[48;2;0;0;0m";
        case ColourMode::palette256:
            return "\x1b[48;5;16m";
        case ColourMode::none:
            return "";
        case ColourMode::ansi16:
            break;
    }
    return "\x1b[40m";
}

}  // namespace trudgemere
