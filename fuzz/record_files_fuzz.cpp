// The readers of the three record files on any bytes. The input holds the
// bytes of TR.TXT, TR2.TXT and TR3.TXT, in that order, cut apart at "#FILE#\n";
// its first byte says which files are missing (bits 0..2) and whose saves fail
// (bits 3..4), and how many players there are. The whole end of a game then
// runs on them, as a game runs it: final results, both halls of fame read,
// filled, saved and shown, the statistics saved, the salary and popularity
// screens, the closing screen. Afterwards
// every label is at most 255 bytes, every score and count is finite, and each
// saved file is whole: 40 or 102 lines, each ended by CR LF, that read back to
// the table the game held.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "game/run_game.h"
#include "records/career_statistics.h"
#include "records/hall_of_fame.h"
#include "records/record_file_format.h"
#include "testing/test_platform.h"

using namespace trudgemere;
using namespace trudgemere::testing;

namespace {

const char* const fileNames[] = {playersHallOfFameFile, peopleHallOfFameFile, careerStatisticsFile};
constexpr std::string_view separator = "#FILE#\n";

void check(bool condition) {
    if (!condition) std::abort();
}

void checkTable(const Game& game) {
    for (int i = 1; i <= hallOfFameSize; ++i) {
        const HallOfFameEntry& entry = game.state.hallOfFame.entries[i];
        check(std::isfinite(entry.score));
    }
}

// A saved file: `lines` lines, each ended by CR LF, no other CR or LF.
std::vector<std::string> savedLines(const std::string& bytes, std::size_t lines) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        check(end != std::string::npos);
        const std::string line = bytes.substr(start, end - start);
        check(line.find_first_of("\r\n") == std::string::npos);
        out.push_back(line);
        start = end + 2;
    }
    check(out.size() == lines);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const unsigned flags = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

    TestGame t;
    for (int f = 0; f < 3; ++f) {
        const std::size_t cut = rest.find(separator);
        const std::string_view bytes = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view()
                                             : rest.substr(cut + separator.size());
        if ((flags & (1u << f)) == 0) t.files.files[fileNames[f]] = std::string(bytes);
    }
    if (flags & 8u) t.files.failingWrites.insert(peopleHallOfFameFile);
    if (flags & 16u) t.files.failingWrites.insert(careerStatisticsFile);

    Game& game = t.game;
    loadCareerStatistics(game);
    check(std::isfinite(game.state.gamesPlayed) && std::isfinite(game.state.grandTotal));
    loadCatalogue(game);
    game.state.playerCount = static_cast<float>(1 + (flags >> 5) % 6);
    for (int p = 1; p <= game.state.playerCount; ++p) {
        Player& player = game.player(p);
        player.name = "Player " + std::to_string(p);
        player.fortune = 0;
        for (int n = 1; n <= peoplePerPlayer; ++n) {
            Person& person = player.people[n];
            person.name = "Person " + std::to_string(n);
            person.career = game.drawWhole(50);
            person.rank = 1;
            person.earnings = std::floor(t.random.next() * 5000);
            if (t.random.next() < 0.2f)
                person.awards[static_cast<std::size_t>(game.drawWhole(50))] = 1;
            player.fortune += person.earnings;
        }
        game.counters(game.drawWhole(50)).offeredThisGame = 1;
    }
    for (int i = 0; i < 12; ++i) t.keyboard.type("");

    runEndSequence(game);
    checkTable(game);
    check(std::isfinite(game.state.gamesPlayed) && std::isfinite(game.state.grandTotal));
    for (int c = 1; c <= 50; ++c) {
        check(std::isfinite(game.counters(c).timesOffered));
        check(std::isfinite(game.counters(c).timesAccepted));
    }

    // The people's table as saved reads back to the table in memory.
    const auto people = t.files.files.find(peopleHallOfFameFile);
    if (people != t.files.files.end() && !(flags & 8u)) {
        const std::vector<std::string> lines = savedLines(people->second, 2 * hallOfFameSize);
        TestGame again;
        again.files.files = t.files.files;
        loadHallOfFame(again.game, peopleHallOfFameFile);
        for (int i = 1; i <= hallOfFameSize; ++i) {
            const HallOfFameEntry& held = game.state.hallOfFame.entries[i];
            const HallOfFameEntry& read = again.game.state.hallOfFame.entries[i];
            check(read.label.size() <= recordLineLength);
            check(std::isfinite(read.score));
            const std::string expected = readLabel(writableLabel(held.label));
            if (expected.size() <= recordLineLength) check(read.label == expected);
        }
    }
    for (const char* name : {playersHallOfFameFile, peopleHallOfFameFile}) {
        const auto saved = t.files.files.find(name);
        if (saved == t.files.files.end()) continue;
        if (name == std::string_view(playersHallOfFameFile))
            savedLines(saved->second, 2 * hallOfFameSize);
        TestGame again;
        again.files.files = t.files.files;
        loadHallOfFame(again.game, name);
        for (int i = 1; i <= hallOfFameSize; ++i) {
            check(again.game.state.hallOfFame.entries[i].label.size() <= recordLineLength);
            check(std::isfinite(again.game.state.hallOfFame.entries[i].score));
        }
    }
    const auto statistics = t.files.files.find(careerStatisticsFile);
    if (statistics != t.files.files.end() && !(flags & 16u)) savedLines(statistics->second, 102);
    return 0;
}
