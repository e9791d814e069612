#include "records/record_files.h"

#include "console/console.h"
#include "console/waits.h"
#include "records/record_file_format.h"

namespace trudgemere {

namespace {

constexpr float noticeColour = 12;
constexpr float noticeSeconds = 3;
constexpr int noticeRow = 23;
// Rows 23 and 24 less the last cell, which would scroll the screen.
constexpr std::size_t longestNotice = 2 * Screen::columns - 1;

bool noticeRowsBlank(const Screen& screen) {
    for (std::size_t i = 0; i < longestNotice; ++i) {
        const int row = noticeRow + static_cast<int>(i) / Screen::columns;
        const int column = 1 + static_cast<int>(i) % Screen::columns;
        if (screen.cell(row, column).character != ' ') return false;
    }
    return true;
}

// A notice on rows 23 and 24, which are free at every point where a record
// file is read or saved (the prompts above them end at row 22), so the screen
// above is left as it is; a later notice replaces an earlier one. Then a pause
// so it can be read before the next screen clears it. The colour in use is
// given back, since the screens after a save rely on it.
void showRecordNotice(Game& game, const std::string& text) {
    const int colour = game.screen.colour();
    if (!noticeRowsBlank(game.screen)) {
        moveCursor(game, noticeRow, 1);
        printSpaces(game, static_cast<int>(longestNotice));
    }
    moveCursor(game, noticeRow, 1);
    setColour(game, noticeColour);
    game.screen.writeText(text.substr(0, longestNotice));
    setColour(game, static_cast<float>(colour));
    pauseSeconds(game, noticeSeconds);
}

// True when the named file is there now (so a failed save kept it), or it
// cannot be told: a file that cannot be read is there all the same.
bool oldFileThere(Game& game, const std::string& name) {
    const Result<std::optional<RecordText>> there = game.platform.files.readLines(name, 0, 0);
    return !there.ok() || there->has_value();
}

}  // namespace

RecordText loadRecordLines(Game& game, const std::string& name, std::size_t count) {
    Result<std::optional<RecordText>> read =
        game.platform.files.readLines(name, count, recordLineLength);
    if (!read) {
        game.state.unreadableRecordFiles.insert(name);
        showRecordNotice(
            game, "Could not read " + name + ": " + read.reason() + ". It will be left as it is.");
        return RecordText();
    }
    if (!*read) return RecordText();  // no such file yet
    return std::move(**read);
}

bool saveRecordFile(Game& game, const std::string& name, const std::string& bytes) {
    std::string reason = "it could not be read";
    if (game.state.unreadableRecordFiles.count(name) == 0) {
        const Outcome saved = game.platform.files.replace(name, bytes);
        if (saved) return true;
        reason = saved.reason();
    }
    showRecordNotice(
        game, "Could not save " + name + ": " + reason + ". " +
                  (oldFileThere(game, name) ? "The old file is kept." : "Nothing is saved."));
    return false;
}

}  // namespace trudgemere
