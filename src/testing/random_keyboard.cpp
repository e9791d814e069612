/*
 * Answers the game's prompts from a seeded generator, after any lines queued beforehand. Both ways
 * of reading first make sure a line is under way, then hand out its pieces from one shared
 * position, so they give the same keys. A new line is made from the prompt left of the cursor and
 * may get a correction in front. The order of the draws fixes what a seed types, so moving, adding
 * or dropping one changes every later answer.
 */
#include "testing/random_keyboard.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "model/screen.h"

namespace trudgemere::testing {

namespace {

// Draws pick table entries by index, so adding, removing or reordering entries changes what a
// given seed types.
constexpr std::string_view commandWords[] = {"CALC",    "RUN",     "PATH",   "JOBLIST", "POLICE",
                                             "FINANCE", "calc",    "run",    "path",    "joblist",
                                             "police",  "finance", "Police", "Calc"};

constexpr std::string_view ordinaryNames[] = {
    "Ann",      "Bob",    "Carol", "Dave", "Eve", "Smith, John", "\"Jones, Mary\"",
    "  Bert  ", "O'Neil", "Zo\x82"};

constexpr std::string_view badAnswers[] = {"2.5",
                                           "-1",
                                           "abc",
                                           "",
                                           "7",
                                           "6",
                                           "-0",
                                           "1e1",
                                           "&H3",
                                           "3 players",
                                           "99999999999999999999",
                                           "1e40",
                                           "-1e40",
                                           "1e-45",
                                           ".",
                                           "+",
                                           "2,3",
                                           "\"4\"",
                                           " 5"};

}  // namespace

void RandomKeyboard::typeFirst(const std::vector<std::string>& lines) {
    firstLines_.insert(firstLines_.end(), lines.begin(), lines.end());
}

void RandomKeyboard::paint(Screen& screen) {
    // An empty std::function throws when called, hence the test.
    if (onShow) onShow(screen);
}

void RandomKeyboard::startLineWhenTyped(const Screen& screen) {
    if (piece_ < pieceCount_) return;
    // Checked only between lines, so the last permitted line still gets its Enter. Lines from
    // typeFirst count towards the limit too.
    if (linesAnswered_ >= maxLines_) throw InputClosed();
    ++linesAnswered_;
    if (!firstLines_.empty()) {
        // The text moves into made_ because the queued piece only views it, and pop_front destroys
        // the deque's string.
        made_ = std::move(firstLines_.front());
        firstLines_.pop_front();
        queueLine(made_);
    } else {
        const std::string_view row = screen.rowView(screen.cursorRow());
        // The cursor column counts from 1: after "Name:" it is 6, and the prompt is the row's
        // first 5 characters.
        queueLine(makeAnswer(row.substr(0, static_cast<std::size_t>(screen.cursorColumn() - 1))));
    }
}

Key RandomKeyboard::readKey(Screen& screen) {
    paint(screen);
    startLineWhenTyped(screen);
    const Piece& piece = pieces_[piece_];
    if (typed_ < piece.characters.size()) {
        return {Key::Kind::character, static_cast<unsigned char>(piece.characters[typed_++])};
    }
    // An empty answer comes straight here and gives just its Enter.
    ++piece_;
    typed_ = 0;
    return {piece.endedBy, 0};
}

// Nearly every call starts a line, so the line's making is inlined here
// whole: that saves the three calls it takes and their register saves.
[[gnu::flatten]] Typing RandomKeyboard::readTyping(Screen& screen, std::span<char> room) {
    // A watched keyboard shows each key; an unwatched one paints nothing.
    if (onShow) return Terminal::readTyping(screen, room);
    startLineWhenTyped(screen);
    const Piece& piece = pieces_[piece_];
    // A 300-character line read into room for 255 gives 255 characters and no ending key, then 45
    // with Enter.
    const std::size_t count = std::min(piece.characters.size() - typed_, room.size());
    // Most answers are a single digit: one store, not a call.
    if (count == 1) {
        room[0] = piece.characters[typed_];
    } else {
        std::memcpy(room.data(), piece.characters.data() + typed_, count);
    }
    typed_ += count;
    if (typed_ < piece.characters.size()) return {count, std::nullopt};
    ++piece_;
    typed_ = 0;
    return {count, piece.endedBy};
}

std::string_view RandomKeyboard::makeAnswer(std::string_view prompt) {
    const bool asksName = prompt.find("Name") != std::string_view::npos;
    // One roll shares out the kinds: for a name, 25% commands, 60% ordinary names, 5% runs and 10%
    // bad answers.
    const std::size_t roll = below(100);
    // A run of one character: the character is drawn before the length, the
    // order these draws have always had.
    const auto run = [this](std::size_t longest, char first, std::size_t letters) {
        const char character = static_cast<char>(first + below(letters));
        // Overwriting made_ is safe here, as the line that last viewed it has been typed in full.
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
    // The 95 characters from the space are printable ASCII, up to '~'.
    return run(400, ' ', 95);
}

void RandomKeyboard::queueLine(std::string_view line) {
    pieceCount_ = 0;
    // Now and then some stray typing is corrected first.
    const std::size_t roll = below(100);
    // Rolls 0 to 3 type up to 8 letters, as many as stray_ holds, then Esc; 4 and 5 end a '9' with
    // Backspace, 6 and 7 with Left; the rest add nothing. Lines from typeFirst are treated alike.
    if (roll < 4) {
        const std::size_t count = 1 + below(8);
        for (std::size_t i = 0; i < count; ++i) stray_[i] = static_cast<char>('a' + below(26));
        pieces_[pieceCount_++] = {std::string_view(stray_.data(), count), Key::Kind::escape};
    } else if (roll < 8) {
        stray_[0] = '9';
        pieces_[pieceCount_++] = {std::string_view(stray_.data(), 1),
                                  roll < 6 ? Key::Kind::backspace : Key::Kind::left};
    }
    pieces_[pieceCount_++] = {line, Key::Kind::enter};
    piece_ = 0;
    typed_ = 0;
}

}  // namespace trudgemere::testing
