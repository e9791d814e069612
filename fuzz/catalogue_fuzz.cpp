// The catalogue loader on any text, and then the game on what it loaded: two
// years of a two-player game (status screens, offers, hiring, progression,
// the abilities, the war step), the career analysis and path screens and the
// job listing. Nothing may crash, hang or leave the money rules broken, and
// every loaded career must stay within the loader's bounds.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "commands/name_commands.h"
#include "game/run_game.h"
#include "testing/test_platform.h"

using namespace trudgemere;
using namespace trudgemere::testing;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void checkMoney(const GameState& state) {
    for (int p = 1; p <= state.playerCount; ++p) {
        const Player& player = state.players[p];
        float sum = 0;
        for (int n = 1; n <= peoplePerPlayer; ++n) sum += player.people[n].earnings;
        // A damaged catalogue may pay fractions, which single precision adds
        // up differently in the two orders: close, not exact.
        // Salaries near the top of the float range may overflow both alike.
        if (!std::isfinite(sum)) continue;
        check(std::fabs(player.fortune - sum) <= 1e-4f * std::fmax(1.0f, std::fabs(sum)));
    }
}

}  // namespace

// The first byte chooses the answers typed and which name commands run; the
// rest is the catalogue text after the attribution line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const unsigned choice = data[0];
    const std::string text =
        "32,98,121\r" + std::string(reinterpret_cast<const char*>(data + 1), size - 1);

    TestGame t;
    Game& game = t.game;
    {
        GameCatalogue::Editor editor = game.catalogue.edit();
        loadCatalogueText(editor.careers(), text);
    }
    for (int c = 1; c <= 50; ++c) {
        const Career& career = game.catalogue.career(c);
        check(career.rankCount >= 0 && career.rankCount <= maxRanks);
        check(career.colour >= 0 && career.colour <= 15);
        check(std::isfinite(career.promotionChance));
        for (int r = 0; r <= maxRanks; ++r) check(std::isfinite(career.ranks[r].salary));
    }

    game.state.playerCount = 2;
    const char* const firstNames[] = {"CALC", "PATH", "JOBLIST", "POLICE", "FINANCE", "Ann"};
    for (int p = 1; p <= 2; ++p) {
        game.player(p).name = p == 1 ? firstNames[choice % 6] : "FINANCE";
        for (int n = 1; n <= peoplePerPlayer; ++n) {
            game.person(p, n).name = "P" + std::to_string(n);
            game.person(p, n).promotionMark = 30;
        }
    }
    // Enough answers for the command screens and two years of offers, each
    // player hiring a different person every time.
    for (int i = 0; i < 8; ++i) t.keyboard.type("");
    for (int i = 0; i < 8; ++i) t.keyboard.type(std::to_string((choice / 6 + i) % 6));
    try {
        runNameCommands(game);
        for (game.state.yearsLeft = 30; game.state.yearsLeft >= 29; --game.state.yearsLeft) {
            playYear(game);
            checkMoney(game.state);
        }
    } catch (const InputClosed&) {
        // A screen asked for more answers than were typed: still no crash.
    }
    return 0;
}
