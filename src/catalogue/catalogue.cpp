#include "catalogue/catalogue.h"

#include <cstdlib>

namespace trudgemere {

std::string_view storedCatalogueText() {
    // The attribution " by TM Crew." as character codes; the careers follow.
    static const std::string text =
        "32,98,121,32,84,77,32,67,114,101,119,46\r"
        "\x1A";
    return text;
}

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

void loadCatalogue(Game& game) {
    // Careers arrive with the catalogue content.
    (void)game;
}

}  // namespace trudgemere
