// Plays one headless game from the keys typed on standard input, as a terminal
// sends them (UTF-8, CR or LF for Enter, 0x7F for Backspace, ESC for Esc), with
// a seeded random source and a fixed year, and prints what the screen showed at
// every prompt: one JSON line per prompt, {"rows": [25 rows], "colours": [25
// rows of colour hex digits]}, the rows as UTF-8 glyphs without trailing blanks.
// The record files are read from FOLDER before the game and written back to it
// after, and a printed listing goes to FOLDER/JOBLIST.TXT, so that a second run
// sees the first one's records. The browser tests compare the page with it.
//   trudgemere_screens SEED YEAR FOLDER < keys
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "model/cp437.h"
#include "portable/json_string.h"
#include "portable/key_decoder.h"
#include "testing/headless.h"

namespace {

using namespace trudgemere;

const char* const recordFiles[] = {"TR.TXT", "TR2.TXT", "TR3.TXT"};

std::string jsonRows(const std::vector<std::string>& rows, bool glyphs) {
    std::string out = "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string row = glyphs ? toUtf8(rows[i]) : rows[i];
        if (glyphs) {
            while (!row.empty() && row.back() == ' ') row.pop_back();
        }
        out += (i > 0 ? "," : "") + jsonString(row);
    }
    return out + "]";
}

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SEED YEAR FOLDER < keys\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[3];
    testing::HeadlessGame game;
    game.random =
        testing::ScriptedRandom({}, static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)));
    game.calendar.thisYear = std::atoi(argv[2]);
    for (const char* name : recordFiles) {
        std::string bytes;
        if (readFile(folder + "/" + name, bytes)) game.files.files[name] = bytes;
    }

    std::ostringstream typed;
    typed << std::cin.rdbuf();
    // A byte a read, as keys typed one at a time arrive: an Esc before a letter
    // is the Esc key then the letter, as on the page, and not Alt with it.
    KeyDecoder decoder;
    for (const char byte : typed.str()) decoder.feed(std::string_view(&byte, 1));
    decoder.timeOut();
    while (const auto key = decoder.nextKey()) game.keyboard.press(*key);

    game.keyboard.keepSnapshots = true;
    const bool finished = game.run();
    for (const testing::ScreenSnapshot& snapshot : game.keyboard.snapshots()) {
        std::printf("{\"rows\":%s,\"colours\":%s}\n", jsonRows(snapshot.rows, true).c_str(),
                    jsonRows(snapshot.colours, false).c_str());
    }
    for (const auto& [name, bytes] : game.files.files) {
        if (!writeFile(folder + "/" + name, bytes)) return 1;
    }
    if (!game.printer.printed.empty() && !writeFile(folder + "/JOBLIST.TXT", game.printer.printed))
        return 1;
    if (!finished) std::fprintf(stderr, "the keys ran out before the game ended\n");
    return 0;
}
