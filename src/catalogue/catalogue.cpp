#include "catalogue/catalogue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "console/number_format.h"

namespace trudgemere {

namespace {

constexpr char endOfText = '\x1A';

// Hands out the fields of the career lines one after another. A comma or a CR
// ends a field alike, as the rank count, not the line end, tells how many
// fields a career has. At 0x1A or the end of the text every further field is empty.
class FieldReader {
  public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    std::string_view text() {
        std::size_t end = at_;
        while (end < text_.size() && text_[end] != ',' && text_[end] != '\r' &&
               text_[end] != endOfText) {
            ++end;
        }
        const std::string_view field = text_.substr(at_, end - at_);
        at_ = end;
        if (at_ < text_.size() && text_[at_] != endOfText) ++at_;  // step over the separator
        return field;
    }

    // A field read as a plain decimal (".25" is 0.25), whatever the locale;
    // 0 when it holds none.
    float number() {
        const std::string_view field = text();
        float value = 0;
        std::from_chars(field.data(), field.data() + field.size(), value);
        return std::isfinite(value) ? value : 0;
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

float wholeWithin(float value, float lowest, float highest) {
    const float whole = std::floor(value);
    return whole < lowest ? lowest : whole > highest ? highest : whole;
}

// Adds "Deacon( 20) " to the summary: the title's first 8 characters, then the
// salary with its sign position and digits (the plain number format without
// its trailing blank).
void appendSummaryPiece(std::string& summary, const Rank& rank) {
    const std::string number = formatNumber(rank.salary);
    std::string_view salary = number;
    if (!salary.empty() && salary.back() == ' ') salary.remove_suffix(1);
    summary.append(rank.title, 0, 8).append("(").append(salary).append(") ");
}

}  // namespace

std::string readAttribution(std::string_view stored) {
    std::string attribution;
    std::string_view line = stored.substr(0, stored.find('\r'));
    while (!line.empty()) {
        const std::size_t comma = line.find(',');
        attribution += static_cast<char>(std::atoi(std::string(line.substr(0, comma)).c_str()));
        if (comma == std::string_view::npos) break;
        line.remove_prefix(comma + 1);
    }
    return attribution;
}

void loadCatalogueText(CareerCatalogue& catalogue, std::string_view stored) {
    catalogue = CareerCatalogue{};
    // The attribution line belongs to the start-up; the careers follow it.
    const std::size_t firstCareer = stored.find('\r');
    if (firstCareer == std::string_view::npos) return;
    FieldReader fields(stored.substr(firstCareer + 1));

    for (std::size_t c = 1; c < catalogue.careers.size(); ++c) {
        Career& career = catalogue.careers[c];
        career.name = fields.text();
        career.rarity = fields.text();
        career.rankCount = wholeWithin(fields.number(), 0, maxRanks);
        career.promotionChance = fields.number();
        career.colour = wholeWithin(fields.number(), 0, 15);
        career.awardName = fields.text();
        career.abilityText = fields.text();
        for (int r = 1; r <= career.rankCount; ++r) {
            Rank& rank = career.ranks[static_cast<std::size_t>(r)];
            rank.title = fields.text();
            rank.salary = fields.number();
            appendSummaryPiece(career.summary, rank);
        }
    }
}

void loadCatalogue(Game& game) {
    // The stored text never changes: it is read once, and every game (on any
    // thread) reads the same careers, which nothing writes after this.
    static const CareerCatalogue stored = [] {
        CareerCatalogue catalogue;
        loadCatalogueText(catalogue, storedCatalogueText());
        return catalogue;
    }();
    game.catalogue.share(stored);
}

}  // namespace trudgemere
