#include "testing/random_keyboard.h"

#include <algorithm>
#include <iterator>

#include "console/screen.h"

namespace trudgemere::testing {

namespace {

constexpr std::string_view commandWords[] = {"CALC",    "RUN",     "PATH",   "JOBLIST", "POLICE",
                                             "FINANCE", "calc",    "run",    "path",    "joblist",
                                             "police",  "finance", "Police", "Calc"};

constexpr std::string_view ordinaryNames[] = {"Ann",   "Bob",         "Carol",           "Dave",
                                              "Eve",   "Smith, John", "\"Jones, Mary\"", "  Bert  ",
                                              "O'Neil", "Zo\x82"};

constexpr std::string_view badAnswers[] = {"2.5",   "-1",   "abc",  "",    "7",
                                           "6",     "-0",   "1e1",  "&H3", "3 players",
                                           "99999999999999999999",  "1e40", "-1e40",
                                           "1e-45", ".",    "+",    "2,3", "\"4\"",
                                           " 5"};

}  // namespace

void RandomKeyboard::typeFirst(const std::vector<std::string>& lines) {
    firstLines_.insert(firstLines_.end(), lines.begin(), lines.end());
}

void RandomKeyboard::paint(Screen& screen) {
    if (onShow) onShow(screen);
}

void RandomKeyboard::startKey(Screen& screen) {
    paint(screen);
    if (next_ < lineKeys_) return;
    if (linesAnswered_ >= maxLines_) throw InputClosed();
    ++linesAnswered_;
    if (!firstLines_.empty()) {
        made_ = std::move(firstLines_.front());
        firstLines_.pop_front();
        queueLine(made_);
    } else {
        const std::string_view row = screen.rowView(screen.cursorRow());
        queueLine(makeAnswer(row.substr(0, static_cast<std::size_t>(screen.cursorColumn() - 1))));
    }
}

Key RandomKeyboard::readKey(Screen& screen) {
    startKey(screen);
    const std::size_t at = next_++;
    if (at < strayCount_) return stray_[at];
    if (at - strayCount_ < text_.size()) {
        return {Key::Kind::character, static_cast<unsigned char>(text_[at - strayCount_])};
    }
    return {Key::Kind::enter, 0};
}

std::size_t RandomKeyboard::readKeys(Screen& screen, std::span<Key> room) {
    if (onShow) return Terminal::readKeys(screen, room);
    startKey(screen);
    std::size_t count = 0;
    for (; next_ < strayCount_ && count < room.size(); ++next_) room[count++] = stray_[next_];
    const std::size_t textEnd = strayCount_ + text_.size();
    if (next_ >= strayCount_ && next_ < textEnd) {
        const std::size_t from = next_ - strayCount_;
        const std::size_t taken = std::min(text_.size() - from, room.size() - count);
        for (std::size_t k = 0; k < taken; ++k) {
            room[count + k] = {Key::Kind::character, static_cast<unsigned char>(text_[from + k])};
        }
        count += taken;
        next_ += taken;
    }
    if (next_ == textEnd && count < room.size()) {
        room[count++] = {Key::Kind::enter, 0};
        ++next_;
    }
    return count;
}

std::string_view RandomKeyboard::makeAnswer(std::string_view prompt) {
    const bool asksName = prompt.find("Name") != std::string_view::npos;
    const std::size_t roll = below(100);
    // A run of one character: the character is drawn before the length, the
    // order these draws have always had.
    const auto run = [this](std::size_t longest, char first, std::size_t letters) {
        const char character = static_cast<char>(first + below(letters));
        made_.assign(1 + below(longest), character);
        return std::string_view(made_);
    };
    if (asksName) {
        if (roll < 25) return commandWords[below(std::size(commandWords))];
        if (roll < 85) return ordinaryNames[below(std::size(ordinaryNames))];
        if (roll < 90) return run(300, 'a', 26);
        return badAnswers[below(std::size(badAnswers))];
    }
    // Numbers: mostly the answers an offer or the player count takes.
    if (roll < 70) return std::string_view("0123456").substr(below(7), 1);
    if (roll < 95) return badAnswers[below(std::size(badAnswers))];
    if (roll < 98) return commandWords[below(std::size(commandWords))];
    return run(400, ' ', 95);
}

void RandomKeyboard::queueLine(std::string_view line) {
    // Now and then some stray typing is corrected first.
    strayCount_ = 0;
    const std::size_t roll = below(100);
    if (roll < 4) {
        for (std::size_t i = 0, n = 1 + below(8); i < n; ++i) {
            stray_[strayCount_++] = {Key::Kind::character, static_cast<unsigned char>('a' + below(26))};
        }
        stray_[strayCount_++] = {Key::Kind::escape, 0};
    } else if (roll < 8) {
        stray_[strayCount_++] = {Key::Kind::character, '9'};
        stray_[strayCount_++] = {roll < 6 ? Key::Kind::backspace : Key::Kind::left, 0};
    }
    text_ = line;
    next_ = 0;
    lineKeys_ = strayCount_ + line.size() + 1;
}

}  // namespace trudgemere::testing
