/*
 * Checks the stored career text and its loading in three ways. The raw text is cut apart by
 * helpers that share no code with the loader, so a mistake in one cannot hide in the other. The
 * fixture loads the text into a game and compares what the game's catalogue returns with values
 * written out here. The remaining tests load several games to show that edits stay apart, and feed
 * damaged or random texts straight to the loader to check its limits.
 */
#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "testing/test_platform.h"

namespace trudgemere::testing {
namespace {

// Empty fields are kept, since the format relies on them: "VC,,Private" gives three parts, the
// middle one empty. A text that ends in the separator gives a last empty part, and an empty text
// gives one empty part.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // When no separator is left, end is npos and the count far exceeds what remains; substr
        // cuts it to the rest of the text.
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The career lines of the stored text, cut apart without the loader.
std::vector<std::string> careerLines() {
    std::string_view text = storedCatalogueText();
    EXPECT_EQ(text.substr(text.size() - 2), "\r\x1A");
    // Without dropping the last CR and the 0x1A, split would add a part holding only 0x1A and the
    // count would be 51 careers instead of 50.
    text.remove_suffix(2);
    std::vector<std::string> lines = split(text, '\r');
    lines.erase(lines.begin());  // the attribution line
    return lines;
}

// GoogleTest builds a new fixture for each test and runs SetUp before its body, so a test may edit
// its game without disturbing the next. The int overload of career spares the tests the cast to
// the float number that the lookup takes.
struct LoadedCatalogue : ::testing::Test {
    void SetUp() override { loadCatalogue(t.game); }
    const Career& career(int c) const { return t.game.catalogue.career(static_cast<float>(c)); }
    TestGame t;
};

TEST(CatalogueText, FiftyLinesEachOfSevenFieldsAndTwoPerRank) {
    const std::string_view text = storedCatalogueText();
    EXPECT_EQ(text.find('\n'), std::string_view::npos);
    EXPECT_EQ(text.find('"'), std::string_view::npos);
    EXPECT_EQ(text.find('\x9C'), std::string_view::npos);  // the pound sign is never in it
    // The first 0x1A must also be the last character, as the loader reads nothing beyond it and an
    // earlier one would silently empty the careers after it.
    EXPECT_EQ(text.find('\x1A'), text.size() - 1);
    EXPECT_EQ(split(text, '\r').front(), "32,98,121,32,84,77,32,67,114,101,119,46");
    // Each code becomes one character: 32 is a blank, 98 is "b" and 121 is "y", which gives the
    // leading " by".
    EXPECT_EQ(readAttribution(text), " by TM Crew.");

    const std::vector<std::string> lines = careerLines();
    // An ASSERT, as a wrong number of lines would make the career numbers in the messages below
    // misleading.
    ASSERT_EQ(lines.size(), 50u);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::vector<std::string> fields = split(lines[k], ',');
        // The next check reads fields[2], so a shorter line has to stop the test here.
        ASSERT_GE(fields.size(), 7u) << lines[k];
        // Church has 6 ranks, so its line needs 7 + 12 = 19 fields. A comma typed inside an
        // ability text, or a rank added without raising the count, shows up here; in the loader it
        // would shift every field that follows.
        EXPECT_EQ(fields.size(), 7 + 2 * std::stoul(fields[2])) << "career " << k + 1;
        for (const std::string& field : fields) {
            // The loader does not trim, so a stray blank would become part of a name or title.
            EXPECT_FALSE(!field.empty() && (field.front() == ' ' || field.back() == ' ')) << field;
        }
    }
    // Line index 1 is career 2. The two commas after VC enclose its empty ability text.
    EXPECT_TRUE(lines[1].starts_with("Army,C,11,.3,12,VC,,Private,10,"));
}

TEST_F(LoadedCatalogue, ClassMembers) {
    const std::vector<std::pair<std::string, std::set<int>>> classes = {
        {"C", {1, 2, 3, 4, 5, 8, 9, 10, 11, 34}},
        {"U", {6, 7, 14, 26, 31, 32, 33, 46, 47, 48}},
        {"R2", {23, 25, 28, 30, 49}},
        {"R1", {12, 35, 43, 44, 50}},
        {"UR", {13, 24, 27, 29, 36, 37, 38, 39, 40, 41, 42, 45}},
        {"W", {15, 16, 17, 18, 19, 20, 21, 22}},
    };
    // The six sets hold 10, 10, 5, 5, 12 and 8 careers. A career has a single rarity text and so
    // is counted at most once; a total of 50 therefore shows that no career has a text outside
    // these six.
    int counted = 0;
    for (const auto& [rarity, members] : classes) {
        std::set<int> found;
        for (int c = 1; c <= 50; ++c) {
            if (career(c).rarity == rarity) found.insert(c);
        }
        EXPECT_EQ(found, members) << rarity;
        counted += static_cast<int>(found.size());
    }
    EXPECT_EQ(counted, 50);
}

// The offers read a career's class from a table made when the catalogue is
// shared and again at the end of every edit of a game's own copy.
TEST_F(LoadedCatalogue, OfferClassesFollowTheRarityTexts) {
    const GameCatalogue& catalogue = t.game.catalogue;
    for (int c = 1; c <= 50; ++c) {
        EXPECT_EQ(catalogue.offerClass(static_cast<float>(c)), offerClassOf(career(c).rarity)) << c;
        EXPECT_NE(catalogue.offerClass(static_cast<float>(c)), OfferClass::none) << c;
    }
    EXPECT_EQ(catalogue.offerClass(15), OfferClass::war);
    // These lie below the first career, between 0 and 1, just past the last career and far beyond
    // it.
    for (const float outside : {0.0f, -1.0f, 0.5f, 51.0f, 1e9f}) {
        EXPECT_EQ(catalogue.offerClass(outside), OfferClass::none) << outside;
    }
    {
        // The braces matter: the class table follows the edit when the editor goes out of scope,
        // so the check comes after the closing brace.
        GameCatalogue::Editor editor = t.game.catalogue.edit();
        editor.career(15).rarity = "UR";
    }
    EXPECT_EQ(catalogue.offerClass(15), OfferClass::ultraRare);
    {
        GameCatalogue::Editor editor = t.game.catalogue.edit();
        editor.career(15).rarity = "w";  // not a class
    }
    EXPECT_EQ(catalogue.offerClass(15), OfferClass::none);
    // Loading shares the stored careers again, which undoes both edits and brings back the table
    // that belongs to them.
    loadCatalogue(t.game);
    EXPECT_EQ(catalogue.offerClass(15), OfferClass::war);
}

// Several careers have the same name or award, so a name alone does not identify a career; only
// its number does. These pairs pin which number holds which of the twins.
TEST_F(LoadedCatalogue, SharedNamesAndAwardsBelongToTheirNumbers) {
    const std::vector<std::tuple<int, int, std::string>> sameName = {
        {2, 15, "Army"}, {26, 20, "Navy"}, {48, 17, "Air Force"}, {12, 19, "Secret Service"}};
    for (const auto& [a, b, name] : sameName) {
        EXPECT_EQ(career(a).name, name);
        EXPECT_EQ(career(b).name, name);
    }
    const std::vector<std::tuple<int, int, std::string>> sameAward = {
        {1, 30, "Cross"}, {2, 15, "VC"},   {4, 16, "RCS"},  {6, 18, "PC"},
        {12, 19, "007"},  {17, 48, "DSM"}, {20, 26, "Flag"}};
    // A multiset keeps duplicates, so count tells how many careers carry an award, and a third
    // holder of a shared one would fail the check for exactly 2.
    std::multiset<std::string> awards;
    for (int c = 1; c <= 50; ++c) awards.insert(career(c).awardName);
    for (const auto& [a, b, award] : sameAward) {
        EXPECT_EQ(career(a).awardName, award);
        EXPECT_EQ(career(b).awardName, award);
        EXPECT_EQ(awards.count(award), 2u) << award;
    }
    // Every other award name is its career's own: 50 awards, 7 of them shared.
    EXPECT_EQ(std::set<std::string>(awards.begin(), awards.end()).size(), 43u);
    EXPECT_EQ(career(13).awardName, "?");
    // The two Army careers differ in class, chance and top rank.
    EXPECT_NE(career(2).rarity, career(15).rarity);
    // The chances are .3 for career 2 and .35 for career 15.
    EXPECT_NE(career(2).promotionChance, career(15).promotionChance);
    EXPECT_NE(career(2).ranks[11].title, career(15).ranks[11].title);
}

// Holds every career to the ranges that the present text keeps. They are narrower than what the
// loader accepts: it would take a colour of 0 or a chance of 2, for example, and both fail here.
TEST_F(LoadedCatalogue, EveryFieldWithinTheLimitsOfTheContent) {
    int withAbility = 0;
    for (int c = 1; c <= 50; ++c) {
        const Career& k = career(c);
        // Adds the career number to any failure message inside the loop, as the checks themselves
        // print only values.
        SCOPED_TRACE("career " + std::to_string(c));
        EXPECT_FALSE(k.name.empty());
        EXPECT_LE(k.name.size(), 25u);
        EXPECT_LE(k.abilityText.size(), 78u);
        EXPECT_GE(k.rankCount, 1);
        EXPECT_LE(k.rankCount, 16);
        EXPECT_GT(k.promotionChance, 0);
        EXPECT_LT(k.promotionChance, 1);
        EXPECT_GE(k.colour, 1);
        EXPECT_LE(k.colour, 15);
        if (!k.abilityText.empty()) ++withAbility;
        for (int r = 1; r <= k.rankCount; ++r) {
            const Rank& rank = k.ranks[r];
            EXPECT_FALSE(rank.title.empty());
            EXPECT_LE(rank.title.size(), 19u);
            EXPECT_GE(rank.salary, 9);
            EXPECT_LE(rank.salary, 130);
            // Salaries are whole numbers.
            EXPECT_EQ(rank.salary, std::floor(rank.salary));
            if (r > 1) {
                // Within a career every step up must pay strictly more, so two ranks swapped in
                // the text are caught here.
                EXPECT_GT(rank.salary, k.ranks[r - 1].salary) << "rank " << r;
            }
        }
        // Slots past the rank count must stay untouched. Church fills 1 to 6, so 7 to 16 have to
        // read as an empty title and salary 0.
        for (int r = static_cast<int>(k.rankCount) + 1; r <= maxRanks; ++r) {
            EXPECT_EQ(k.ranks[r].title, "");
            EXPECT_EQ(k.ranks[r].salary, 0);
        }
    }
    // The careers with an ability text are 1, 3, 7, 12, 13, 19, 30, 32, 35, 44, 47 and 49.
    EXPECT_EQ(withAbility, 12);
}

// Compares whole careers field by field, among them the first and the last, one without an ability
// text and one with only two ranks. Since the loader reads the fields in one unbroken run, a
// correct career 50 also shows that nothing before it left the reading out of step.
TEST_F(LoadedCatalogue, SeveralCareersInFull) {
    struct Expected {
        int number;
        std::string name, rarity;
        float chance, colour;
        std::string award, ability;
        std::vector<std::pair<std::string, float>> ranks;
    };
    // clang-format off
    const std::vector<Expected> expected = {
        {1, "Church", "C", .25f, 10, "Cross",
         "People never retire from the church. Clergy can't have money stolen from them.",
         {{"Deacon", 20}, {"Rev.", 28}, {"Canon", 38}, {"Archdeacon", 48}, {"Bishop", 60},
          {"Archbishop", 72}}},
        {12, "Secret Service", "R1", .2f, 1, "007", "Secret agents can catch criminals.",
         {{"Agent", 29}, {"Operative", 43}, {"Field Operative", 60}, {"M", 88}}},
        {13, "Mafia", "UR", .23f, 8, "?", "Mafioso can steal money from other players.",
         {{"Mafioso", 22}, {"Mafia Agent", 35}, {"Don", 50}}},
        {14, "Acting Profession", "U", .23f, 13, "Oscar", "",
         {{"Stage Hand", 9}, {"Extra", 15}, {"Actor", 27}, {"Artiste", 40}, {"Film Star", 85},
          {"Hollywood Star", 130}}},
        {22, "Air Raid Wardens", "W", .25f, 6, "Siren", "", {{"Warden", 25}, {"Chief Warden", 45}}},
        {47, "Recruitment Agency", "U", .26f, 6, "Job",
         "Recruiters get money whenever anyone changes jobs.",
         {{"Ass.Recruiter", 15}, {"Recruiter", 35}, {"Recruitment Mgr", 42}}},
        {50, "Football Team", "R1", .24f, 12, "Cup Medal", "",
         {{"Substitute", 11}, {"Semi-pro", 15}, {"Div3 Player", 27}, {"Div1 Player", 41},
          {"Man Utd Player", 80}, {"England Player", 125}}},
    };
    // clang-format on
    for (const Expected& e : expected) {
        const Career& k = career(e.number);
        SCOPED_TRACE("career " + std::to_string(e.number));
        EXPECT_EQ(k.name, e.name);
        EXPECT_EQ(k.rarity, e.rarity);
        EXPECT_EQ(k.rankCount, static_cast<float>(e.ranks.size()));
        // Exact comparison works because from_chars gives the float nearest to the decimal text,
        // the same value as the literal; ".20" and .2f are therefore equal.
        EXPECT_EQ(k.promotionChance, e.chance);
        EXPECT_EQ(k.colour, e.colour);
        EXPECT_EQ(k.awardName, e.award);
        EXPECT_EQ(k.abilityText, e.ability);
        for (std::size_t r = 0; r < e.ranks.size(); ++r) {
            // The expected list starts at 0 while the catalogue numbers ranks from 1, hence r + 1.
            EXPECT_EQ(k.ranks[r + 1].title, e.ranks[r].first);
            EXPECT_EQ(k.ranks[r + 1].salary, e.ranks[r].second);
        }
    }
}

// Titles are cut at 8 characters but never padded: "Archdeacon" becomes "Archdeac" while "Rev."
// stays as it is. The blank after the bracket is the place of the sign, and each piece, the last
// one too, ends with a blank.
TEST_F(LoadedCatalogue, SummariesCutTitlesToEightAndSignTheSalary) {
    EXPECT_EQ(career(1).summary,
              "Deacon( 20) Rev.( 28) Canon( 38) Archdeac( 48) Bishop( 60) Archbish( 72) ");
    EXPECT_TRUE(
        career(2).summary.starts_with("Private( 10) Corporal( 15) Sergeant( 22) RSM( 30) "));
    EXPECT_TRUE(career(2).summary.ends_with("Brigadie( 95) Field Ma( 112) "));
    EXPECT_TRUE(
        career(3).summary.starts_with("Constabl( 15) Sergeant( 27) Inspecto( 37) Chief In( 50) "));
    EXPECT_TRUE(career(14).summary.starts_with("Stage Ha( 9) Extra( 15) "));
    EXPECT_EQ(career(22).summary, "Warden( 25) Chief Wa( 45) ");
    EXPECT_EQ(career(0).summary, "");
}

// Numbers outside the catalogue must give empty entries, not a failure, so callers can look up
// career 0 or rank 0 without a test of their own.
TEST_F(LoadedCatalogue, CareerZeroAndRankZeroReadEmpty) {
    const CareerCatalogue& catalogue = t.game.catalogue;
    for (float number : {0.f, 51.f, -1.f}) {
        const Career& none = catalogue.career(number);
        EXPECT_EQ(none.name, "");
        EXPECT_EQ(none.rarity, "");
        EXPECT_EQ(none.awardName, "");
        EXPECT_EQ(none.rankCount, 0);
        EXPECT_EQ(none.promotionChance, 0);
        EXPECT_EQ(none.colour, 0);
    }
    // Career 0 has no ranks, so even rank 1 of it is empty. Career 5 has 6 ranks, which makes 7
    // the first one too high, and 17 is beyond the 16 slots a career has.
    for (auto [c, r] :
         std::vector<std::pair<float, float>>{{0, 1}, {0, 0}, {5, 0}, {5, 7}, {2, 17}}) {
        EXPECT_EQ(catalogue.rank(c, r).title, "");
        EXPECT_EQ(catalogue.rank(c, r).salary, 0);
    }
    // Rank 11 is the top of both Army careers, so this also shows that the last rank is still
    // within reach.
    EXPECT_EQ(catalogue.rank(2, 11).title, "Field Marshal");
    EXPECT_EQ(catalogue.rank(15, 11).title, "General");
}

// Games share the loaded careers: an edit belongs to its own game alone, and
// loading again gives the stored careers back.
TEST(CatalogueLoader, AnEditStaysInItsOwnGameUntilLoadedAgain) {
    const std::string church =
        "Deacon( 20) Rev.( 28) Canon( 38) Archdeac( 48) Bishop( 60) Archbish( 72) ";
    TestGame edited, other;
    EXPECT_EQ(edited.game.catalogue.career(1).name, "");  // nothing before the load
    loadCatalogue(edited.game);
    loadCatalogue(other.game);
    {
        GameCatalogue::Editor editor = edited.game.catalogue.edit();
        editor.career(1).summary += "changed";
    }
    {
        GameCatalogue::Editor editor = edited.game.catalogue.edit();
        editor.career(2).name = "Navy";  // the same copy again
    }
    // The first edit's change is still there after the second, so a further edit goes on from the
    // game's own copy and does not start again from the stored careers.
    EXPECT_EQ(edited.game.catalogue.career(1).summary, church + "changed");
    EXPECT_EQ(edited.game.catalogue.career(2).name, "Navy");
    EXPECT_EQ(edited.game.catalogue.career(3).name, "Police");  // the copy holds every career
    EXPECT_EQ(other.game.catalogue.career(1).summary, church);
    EXPECT_EQ(other.game.catalogue.career(2).name, "Army");
    // A game loaded after the edits shows that the stored careers themselves were not written to.
    TestGame later;
    loadCatalogue(later.game);
    EXPECT_EQ(later.game.catalogue.career(2).name, "Army");
    loadCatalogue(edited.game);
    EXPECT_EQ(edited.game.catalogue.career(1).summary, church);
    EXPECT_EQ(edited.game.catalogue.career(2).name, "Army");
}

TEST(CatalogueLoader, DamagedTextsStayWithinBounds) {
    // One catalogue serves all the texts on purpose: each load must clear it first, or careers
    // from an earlier text would show through in a later, shorter one.
    CareerCatalogue catalogue;
    const std::vector<std::string> damaged = {
        "",
        "no line end at all",
        "65\r",
        "65\rShort,C,3,.5,7,Award,,One,10\r\x1A",  // ranks missing at the end
        "65\rHuge,C,99,.5,77,A,,T,1,T,2\r\x1A",    // rank count and colour too large
        "65\rNeg,C,-4,.5,-3,A,,T,1\rNext,U,1,.1,2,B,,Only,5\r\x1A",
        "65\rJunk,C,abc,1e99999,nan,A,,T,x\r",
        "65\rAfter,C,1,.5,7,A,,T,10\r\x1A"
        "Hidden,C,1,.5,7,A,,T,10\r",
    };
    // Only the limits are checked for every text. In the Junk line, "abc", the overflowing 1e99999
    // and nan all read as 0.
    for (const std::string& text : damaged) {
        loadCatalogueText(catalogue, text);
        for (int c = 0; c <= 50; ++c) {
            const Career& career = catalogue.careers[c];
            EXPECT_GE(career.rankCount, 0) << text;
            EXPECT_LE(career.rankCount, maxRanks) << text;
            EXPECT_GE(career.colour, 0);
            EXPECT_LE(career.colour, 15);
        }
        EXPECT_EQ(catalogue.careers[0].name, "");
    }
    // The count says 3 but one rank is given: the reader meets 0x1A after "10", and from there
    // each field is empty.
    loadCatalogueText(catalogue, damaged[3]);
    EXPECT_EQ(catalogue.careers[1].ranks[1].title, "One");
    EXPECT_EQ(catalogue.careers[1].ranks[2].title, "");
    EXPECT_EQ(catalogue.careers[2].name, "");
    // The count 99 is held to 16 and the colour 77 to 15.
    loadCatalogueText(catalogue, damaged[4]);
    EXPECT_EQ(catalogue.careers[1].rankCount, 16);
    EXPECT_EQ(catalogue.careers[1].colour, 15);
    // The count -4 is held to 0, so "T" and "1" are not taken as a rank. They become the name and
    // class of career 2, and "Next" is then read as its rank count, which gives 0.
    loadCatalogueText(catalogue, damaged[5]);
    EXPECT_EQ(catalogue.careers[1].rankCount, 0);
    EXPECT_EQ(catalogue.careers[2].name, "T");  // the fields run on where the count says
    loadCatalogueText(catalogue, damaged[7]);
    EXPECT_EQ(catalogue.careers[2].name, "");  // nothing is read past 0x1A

    // Random bytes of every length: the loader must neither crash nor overrun.
    std::mt19937 generator(7);
    // The fixed seed makes every run try the same 300 texts, so a failure can be repeated. Lengths
    // run from 0 to 599.
    for (int round = 0; round < 300; ++round) {
        std::string text = "65\r";
        const int length = static_cast<int>(generator() % 600);
        for (int i = 0; i < length; ++i) {
            // Mostly characters that the reader treats specially or that can form numbers, so
            // separators, early ends and odd numbers turn up often. The array has no closing zero,
            // so sizeof pick is exactly the 8 choices.
            const char pick[] = {',', '\r', '1', '9', '.', 'a', '\x1A', '-'};
            text += pick[generator() % sizeof pick];
        }
        loadCatalogueText(catalogue, text);
        for (const Career& career : catalogue.careers) EXPECT_LE(career.rankCount, maxRanks);
    }
}

}  // namespace
}  // namespace trudgemere::testing
