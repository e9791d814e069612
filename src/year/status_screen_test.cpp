#include "year/status_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "catalogue/catalogue.h"
#include "game/run_game.h"
#include "model/awards_held.h"
#include "testing/test_platform.h"

namespace trudgemere::testing {
namespace {

const std::string separator(80, '-');

// A game with the real catalogue, named players and people, and "0" typed
// for every offer the screen makes.
struct StatusGame : TestGame {
    explicit StatusGame(int players = 1, float years = 30) {
        loadCatalogue(game);
        game.state.playerCount = static_cast<float>(players);
        game.state.yearsLeft = years;
        const char* names[] = {"Alice", "Bob", "Carol", "Dave", "Eve"};
        for (int p = 1; p <= players; ++p) {
            game.player(p).name = "Player " + std::to_string(p);
            for (int n = 1; n <= 5; ++n) {
                game.person(p, n).name = names[n - 1];
                game.person(p, n).promotionMark = 30;
            }
            keyboard.type("0");
        }
    }
    std::string row(int r) const { return trimmedRow(game.screen, r); }
    std::string colours(int r) const { return game.screen.rowColours(r).substr(0, row(r).size()); }
    std::string text() const { return std::string(game.screen.transcript()); }
};

TEST(YearStatus, TheFirstYearScreenRowByRow) {
    StatusGame t;
    showYearStatus(t.game);
    EXPECT_EQ(t.game.screen.rowText(1).substr(0, 33), "Years to go after this one:  30  ");
    EXPECT_EQ(t.row(2), separator);
    EXPECT_EQ(t.row(3), "");
    EXPECT_EQ(t.row(4), "");
    EXPECT_EQ(t.row(5), "Player 1");
    EXPECT_EQ(t.colours(5), "FFFFFFFF");
    // Person 1 byte for byte: number, "- ", an empty title and its blank, the name, two blanks.
    EXPECT_EQ(t.game.screen.rowText(6), " 1 -  Alice  " + std::string(67, ' '));
    EXPECT_EQ(t.game.screen.rowColours(6).substr(0, 13), "7777707777777");
    EXPECT_EQ(t.row(10), " 5 -  Eve");
    EXPECT_EQ(t.row(11), "");  // the offer opens with an empty line
    EXPECT_TRUE(t.row(12).starts_with("Who would like to join the "));
    const std::string text = t.text();
    EXPECT_TRUE(text.ends_with("(0 for no-one)? 0\n" + separator + "\n\n")) << text;
    EXPECT_EQ(t.game.screen.colour(), 7);
}

TEST(YearStatus, TheLastYearHasItsOwnHeader) {
    StatusGame t(1, 0);
    showYearStatus(t.game);
    EXPECT_EQ(t.row(1), "** Final year **");
    StatusGame one(1, 1);
    showYearStatus(one.game);
    EXPECT_EQ(one.row(1), "Years to go after this one:  1");
}

TEST(YearStatus, FortunesOnlyWhenTwentyFiveOrSixteenYearsAreLeft) {
    for (float years : {30.f, 26.f, 25.f, 24.f, 17.f, 16.f, 15.f, 0.f}) {
        StatusGame t(1, years);
        t.game.player(1).fortune = 1234.5f;
        t.game.person(1, 1).earnings = 1234.5f;
        showYearStatus(t.game);
        const bool shown = years == 25 || years == 16;
        EXPECT_EQ(t.row(5), shown ? "Player 1   \x9C"
                                    "1,234,500"
                                  : "Player 1")
            << years;
        if (shown) {
            EXPECT_EQ(t.colours(5), std::string(21, 'F'));
        }
    }
    StatusGame small(1, 25);
    small.game.player(1).fortune = 25;
    showYearStatus(small.game);
    EXPECT_EQ(small.row(5), "Player 1   \x9C   25,000");
}

TEST(YearStatus, TitlesHonoursAndAwardsInTheirColours) {
    StatusGame t(1, 20);
    Person& soldier = t.game.person(1, 1);
    soldier.career = 2;
    soldier.rank = 3;
    soldier.awards[6] = 1;   // Parliament's PC: "Sir "
    soldier.awards[1] = 1;   // Cross of the Church, colour 10
    soldier.awards[30] = 1;  // Cross of the Roman Catholic Church, colour 5
    Person& minister = t.game.person(1, 2);
    minister.awards[18] = 1;  // the War Office's PC: the same name, but no "Sir "
    Person& chief = t.game.person(1, 3);
    chief.career = 12;
    chief.rank = 4;  // "M": shown without the name
    chief.awards[6] = 1;
    chief.awards[12] = 1;
    chief.promotionMark = 33;  // 13 years back: the reminder
    Person& agent = t.game.person(1, 4);
    agent.career = 12;
    agent.rank = 3;
    showYearStatus(t.game);

    EXPECT_EQ(t.row(6), " 1 - Sergeant Sir Alice  Cross  PC  Cross");
    EXPECT_EQ(t.colours(6), "77777CCCCCCCCC77777777777AAAAAAA222255555");
    EXPECT_EQ(t.row(7), " 2 -  Bob  PC");
    EXPECT_EQ(t.colours(7), "7777707777722");
    EXPECT_EQ(t.row(8), " 3 - M Sir PC  007  ( 12  years since promotion )");
    EXPECT_EQ(t.colours(8), "77777117777222211111FFFFFFFFFFFFFFFFFFFFFFFFFFFFF");
    EXPECT_EQ(t.row(9), " 4 - Field Operative Dave");
}

TEST(YearStatus, TheWaitReminderComesWhenTheMarkIsThirteenYearsBack) {
    const struct {
        float mark, years;
        const char* line;
    } cases[] = {
        {30, 18, " 1 -  Alice"},
        {30, 17, " 1 -  Alice  ( 12  years since promotion )"},
        {30, 0, " 1 -  Alice  ( 29  years since promotion )"},
        {20, 7, " 1 -  Alice  ( 12  years since promotion )"},
        {20, 8, " 1 -  Alice"},
    };
    for (const auto& c : cases) {
        StatusGame t(1, c.years);
        t.game.person(1, 1).promotionMark = c.mark;
        showYearStatus(t.game);
        EXPECT_EQ(t.row(6), c.line) << c.mark << " " << c.years;
    }
}

TEST(YearStatus, EachPlayersOfferComesRightUnderTheirList) {
    StatusGame t(3, 29);
    t.game.player(2).name = "Second";
    t.game.player(3).name = "Third";
    showYearStatus(t.game);
    const std::string text = t.text();
    std::size_t at = 0;
    for (const char* player : {"Player 1", "Second", "Third"}) {
        const std::size_t block = text.find(separator + "\n\n\n" + player + "\n", at);
        ASSERT_NE(block, std::string::npos) << player;
        const std::size_t list = text.find(" 5 -  Eve  \n\nWho would like to join the ", block);
        const std::size_t prompt = text.find("(0 for no-one)? 0\n", block);
        EXPECT_LT(list, prompt);
        at = prompt;
    }
    EXPECT_EQ(text.substr(at), "(0 for no-one)? 0\n" + separator + "\n\n");
    EXPECT_EQ(t.keyboard.keysLeft(), 0u);
}

TEST(YearStatus, AHireShowsOnTheNextYearsScreen) {
    StatusGame t(1, 30);
    t.keyboard = ScriptedKeyboard{};
    t.keyboard.type("4");
    t.random.add({.1f, (1 - .5f) / 50});  // the Church
    showYearStatus(t.game);
    EXPECT_EQ(t.game.person(1, 4).career, 1);
    t.keyboard.type("0");
    t.game.state.yearsLeft = 29;
    showYearStatus(t.game);
    EXPECT_EQ(t.row(9), " 4 - Deacon Dave");
    EXPECT_EQ(t.colours(9), "77777AAAAAAA7777");
}

// Everything the people's rows left on the screen and in the transcript.
std::string peopleRows(const StatusGame& t) {
    std::string all;
    for (int r = 6; r <= 10; ++r)
        all += t.game.screen.rowText(r) + t.game.screen.rowColours(r) + "\n";
    return all + t.text().substr(0, t.text().find("Who would like"));
}

// Each row is kept from the year before and copied when it shows the same:
// a change to anything the row shows must show, exactly as a game that never
// saw the old row shows it.
TEST(YearStatus, AKeptRowIsRemadeWhenAnythingItShowsChanges) {
    const struct {
        const char* name;
        void (*change)(Game&);
    } cases[] = {
        {"a promotion", [](Game& g) { g.person(1, 1).rank = 4; }},
        {"a new career", [](Game& g) { g.person(1, 1).career = 1; }},
        {"the title's text",
         [](Game& g) {
             GameCatalogue::Editor editor = g.catalogue.edit();
             editor.career(2).ranks[3].title = "Sergeanu";
         }},
        {"the career's colour",
         [](Game& g) {
             GameCatalogue::Editor editor = g.catalogue.edit();
             editor.career(2).colour = 11;
         }},
        {"a knighthood", [](Game& g) { g.person(1, 1).awards[6] = 1; }},
        {"a knighthood lost", [](Game& g) { g.person(1, 2).awards[6] = 0; }},
        {"a name of the same length", [](Game& g) { g.person(1, 1).name = "Alicf"; }},
        {"a longer name", [](Game& g) { g.person(1, 3).name = "Caroline"; }},
        {"the title that stands alone",
         [](Game& g) { g.person(1, 4).career = 12, g.person(1, 4).rank = 4; }},
        {"a name for a knight", [](Game& g) { g.person(1, 2).name = "Robert"; }},
        {"an award", [](Game& g) { g.person(1, 1).awards[1] = 1; }},
        {"an award lost", [](Game& g) { g.person(1, 3).awards[1] = 0; }},
        {"an award's name",
         [](Game& g) {
             GameCatalogue::Editor editor = g.catalogue.edit();
             editor.career(1).awardName = "Crosz";
         }},
        {"an award's colour",
         [](Game& g) {
             GameCatalogue::Editor editor = g.catalogue.edit();
             editor.career(30).colour = 3;
         }},
        {"fewer careers in play", [](Game& g) { g.state.careerCount = 20; }},
        {"a wait reminder", [](Game& g) { g.person(1, 5).promotionMark = 40; }},
    };
    const auto setUp = [](StatusGame& t) {
        t.game.person(1, 1).career = 2;
        t.game.person(1, 1).rank = 3;
        t.game.person(1, 2).awards[6] = 1;
        t.game.person(1, 3).awards[1] = 1;
        t.game.person(1, 3).awards[30] = 1;
    };
    for (const auto& c : cases) {
        StatusGame kept(1, 20);
        setUp(kept);
        showYearStatus(kept.game);
        c.change(kept.game);
        kept.game.screen.takeTranscript();
        kept.keyboard.type("0");
        showYearStatus(kept.game);

        StatusGame fresh(1, 20);
        setUp(fresh);
        c.change(fresh.game);
        showYearStatus(fresh.game);
        EXPECT_EQ(peopleRows(kept), peopleRows(fresh)) << c.name;
    }
}

// An edit is counted as it ends: a change made late in an editor's life,
// after rows were made from careers it had already begun to change, still
// shows in the rows made after it.
TEST(YearStatus, AChangeMadeLateInAnEditShowsInTheRowsMadeAfterIt) {
    StatusGame kept(1, 20);
    kept.game.person(1, 1).career = 2;
    kept.game.person(1, 1).rank = 3;
    {
        GameCatalogue::Editor editor = kept.game.catalogue.edit();
        Career& army = editor.career(2);
        army.colour = 11;
        showYearStatus(kept.game);  // the row made while the edit is open
        army.ranks[3].title = "Sergeanu";
    }
    kept.game.screen.takeTranscript();
    kept.keyboard.type("0");
    showYearStatus(kept.game);

    StatusGame fresh(1, 20);
    fresh.game.person(1, 1).career = 2;
    fresh.game.person(1, 1).rank = 3;
    {
        GameCatalogue::Editor editor = fresh.game.catalogue.edit();
        editor.career(2).colour = 11;
        editor.career(2).ranks[3].title = "Sergeanu";
    }
    showYearStatus(fresh.game);
    EXPECT_NE(fresh.row(6).find("Sergeanu"), std::string::npos);
    EXPECT_EQ(peopleRows(kept), peopleRows(fresh));
}

// A row that reaches column 80 falls under the item rule: its last item
// fills the row and the line end leaves an empty one; one column shorter, it
// does not.
// The held bits are read sixteen awards at a time: every career's place,
// including those at the edges of a group of sixteen and the last three,
// reads as held only for exactly 1.
TEST(YearStatus, HeldAwardsAreTheCareersWhoseAwardIsExactlyOne) {
    for (int k = 0; k < careerSlots; ++k) {
        for (const float value : {1.0f, 0.0f, -1.0f, 2.0f, 0.99999994f, NAN}) {
            std::array<float, careerSlots> awards{};
            awards[static_cast<std::size_t>(k)] = value;
            const std::uint64_t expected = k >= 1 && value == 1.0f ? std::uint64_t{1} << k : 0;
            EXPECT_EQ(heldAwards(awards), expected) << "career " << k << ", value " << value;
        }
    }
    std::array<float, careerSlots> all;
    all.fill(1.0f);
    EXPECT_EQ(heldAwards(all), ((std::uint64_t{1} << careerSlots) - 1) & ~std::uint64_t{1});
}

TEST(YearStatus, ARowThatReachesTheLastColumnWrapsAsItsItemsDo) {
    for (const std::size_t length : {71u, 72u}) {
        StatusGame t(1, 20);
        t.game.person(1, 1).name = std::string(length, 'n');
        for (int year = 0; year < 2; ++year) {
            t.keyboard.type("0");
            showYearStatus(t.game);
            const std::string row = " 1 -  " + std::string(length, 'n') + "  ";
            EXPECT_EQ(t.row(6), row.substr(0, row.size() - 2)) << length;
            EXPECT_EQ(t.game.screen.rowText(6).substr(0, row.size()), row) << length;
            EXPECT_EQ(t.row(7), length == 72 ? "" : " 2 -  Bob") << length;
        }
    }

    // The second award's name ends in column 80; its blanks go to the next row.
    StatusGame awarded(1, 20);
    awarded.game.person(1, 1).name = std::string(60, 'n');
    awarded.game.person(1, 1).awards[1] = 1;
    awarded.game.person(1, 1).awards[30] = 1;
    for (int year = 0; year < 2; ++year) {
        awarded.keyboard.type("0");
        showYearStatus(awarded.game);
        EXPECT_EQ(awarded.game.screen.rowText(6),
                  " 1 -  " + std::string(60, 'n') + "  Cross  Cross");
        EXPECT_EQ(awarded.game.screen.rowColours(6).substr(68), "AAAAAAA55555");
        EXPECT_EQ(awarded.game.screen.rowText(7).substr(0, 3), "   ");
        EXPECT_EQ(awarded.row(8), " 2 -  Bob");
    }
}

}  // namespace
}  // namespace trudgemere::testing
