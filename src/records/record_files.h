// Reading and saving a record file as lines, through game.platform.files, with
// a short notice on screen whenever a file cannot be read or saved. A record
// file is never lost: a failed save leaves the old file whole, and a file that
// exists but cannot be read is never saved over.
#pragma once

#include <cstddef>
#include <string>

#include "model/game.h"
#include "model/platform.h"

namespace trudgemere {

// The first `count` lines of the named file, each cut to recordLineLength
// bytes. A missing file, or one that ends early, gives empty lines for the
// rest (line(i) is empty past the last line read). A file that exists but
// cannot be read gives no lines; it is then named in a notice on rows 23 and
// 24 and marked in game.state.unreadableRecordFiles.
RecordText loadRecordLines(Game& game, const std::string& name, std::size_t count);

// Replaces the named file with `bytes` (its lines, each ended by CR LF)
// atomically. On failure, or when the file could not be read in this run,
// shows which file and why in colour 12 on rows 23 and 24, pauses, and
// returns false; the game goes on.
bool saveRecordFile(Game& game, const std::string& name, const std::string& bytes);

}  // namespace trudgemere
