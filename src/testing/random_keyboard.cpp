#include "testing/random_keyboard.h"

#include <iterator>

#include "console/screen.h"

namespace trudgemere::testing {

namespace {

const char* const commandWords[] = {"CALC",  "RUN",   "PATH",  "JOBLIST", "POLICE",
                                    "FINANCE", "calc", "run",  "path",    "joblist",
                                    "police", "finance", "Police", "Calc"};

const char* const ordinaryNames[] = {"Ann", "Bob", "Carol", "Dave", "Eve", "Smith, John",
                                     "\"Jones, Mary\"", "  Bert  ", "O'Neil", "Zo\x82"};

const char* const badAnswers[] = {"2.5", "-1",  "abc", "",     "7",    "6",     "-0",
                                  "1e1", "&H3", "3 players",  "99999999999999999999",
                                  "1e40", "-1e40", "1e-45", ".", "+", "2,3", "\"4\"", " 5"};

}  // namespace

void RandomKeyboard::typeFirst(const std::vector<std::string>& lines) {
    firstLines_.insert(firstLines_.end(), lines.begin(), lines.end());
}

void RandomKeyboard::paint(Screen& screen) {
    if (onShow) onShow(screen);
}

Key RandomKeyboard::readKey(Screen& screen) {
    paint(screen);
    if (nextKey_ == keys_.size()) {
        if (linesAnswered_ >= maxLines_) throw InputClosed();
        ++linesAnswered_;
        keys_.clear();
        nextKey_ = 0;
        if (!firstLines_.empty()) {
            queueLine(firstLines_.front());
            firstLines_.pop_front();
        } else {
            const std::string_view row = screen.rowView(screen.cursorRow());
            queueLine(makeAnswer(row.substr(0, static_cast<std::size_t>(screen.cursorColumn() - 1))));
        }
    }
    return keys_[nextKey_++];
}

std::string RandomKeyboard::makeAnswer(std::string_view prompt) {
    const bool asksName = prompt.find("Name") != std::string_view::npos;
    const std::size_t roll = below(100);
    if (asksName) {
        if (roll < 25) return commandWords[below(std::size(commandWords))];
        if (roll < 85) return ordinaryNames[below(std::size(ordinaryNames))];
        if (roll < 90) return std::string(1 + below(300), static_cast<char>('a' + below(26)));
        return badAnswers[below(std::size(badAnswers))];
    }
    // Numbers: mostly the answers an offer or the player count takes.
    if (roll < 70) return std::to_string(below(7));
    if (roll < 95) return badAnswers[below(std::size(badAnswers))];
    if (roll < 98) return commandWords[below(std::size(commandWords))];
    return std::string(1 + below(400), static_cast<char>(' ' + below(95)));
}

void RandomKeyboard::queueLine(const std::string& line) {
    // Now and then some stray typing is corrected first.
    const std::size_t roll = below(100);
    if (roll < 4) {
        for (std::size_t i = 0, n = 1 + below(8); i < n; ++i) {
            keys_.push_back({Key::Kind::character, static_cast<unsigned char>('a' + below(26))});
        }
        keys_.push_back({Key::Kind::escape, 0});
    } else if (roll < 8) {
        keys_.push_back({Key::Kind::character, '9'});
        keys_.push_back({roll < 6 ? Key::Kind::backspace : Key::Kind::left, 0});
    }
    for (char c : line) keys_.push_back({Key::Kind::character, static_cast<unsigned char>(c)});
    keys_.push_back({Key::Kind::enter, 0});
}

}  // namespace trudgemere::testing
