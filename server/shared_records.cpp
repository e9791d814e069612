/*
 * Takes what each room's game would write and works it into the common record files, so that a
 * late save does not undo an earlier one. A room keeps its last read as a base, packs each save
 * with that base and its checks, and queues it. One waiting thread then leads: under the folder
 * lock it reads each file once, merges the saves in turn, waits until the rooms have noted them
 * and only then replaces the files. The folder's mutex is taken before the queue's, so no thread
 * may ask for the folder while holding the queue.
 */
#include "shared_records.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "model/game_state.h"
#include "platform/file_descriptor.h"
#include "platform/record_folder.h"
#include "portable/journal_format.h"
#include "portable/record_lines.h"
#include "records/career_statistics.h"
#include "records/hall_of_fame.h"
#include "records/record_file_format.h"

namespace trudgemere::server {

namespace {

// Holds one line for each file: its name and two checksums in decimal, parted by spaces. The
// reader splits at whitespace, so a file's name may hold none.
constexpr const char* savesNote = "saves.txt";

// The lines of `text`, each ended by LF.
std::string joined(const RecordText& text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) bytes.append(text.line(i)).push_back('\n');
    return bytes;
}

// `bytes` as a read under these caps would give them, each line ended by LF.
std::string asLines(std::string_view bytes, std::size_t maxLines, std::size_t maxLineLength) {
    // Merging, comparing and checksumming work on this form, so a file read back from disk and
    // bytes still in memory can be matched.
    RecordLines lines(maxLines, maxLineLength);
    lines.add(bytes.data(), bytes.size());
    return joined(lines.finish());
}

RecordText splitLines(std::string_view bytes, std::size_t maxLines) {
    RecordLines lines(maxLines, recordLineLength);
    lines.add(bytes.data(), bytes.size());
    return lines.finish();
}

// A score as the file holds it once written: two readings of one score
// compare equal whatever digits the file spelt it with.
float asWritten(float score) {
    // The number is formatted and parsed again; the line end is cut off first so that the parser
    // gets the digits alone.
    RecordFileBytes bytes(1, 0);
    bytes.addNumber(score);
    std::string text = bytes.take();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return readNumber(text);
}

using Table = std::vector<HallOfFameEntry>;

Table tableOf(std::string_view bytes) {
    const RecordText lines = splitLines(bytes, 2 * hallOfFameSize);
    Table table;
    for (std::size_t i = 0; i < hallOfFameSize; ++i) {
        table.push_back({std::string(labelIn(lines.line(2 * i))),
                         asWritten(readNumber(lines.line(2 * i + 1)))});
    }
    return table;
}

// The game's rule: nothing changes when the last entry scores more; otherwise
// the entry is carried down, swapping with every entry that scores less.
void insertInto(Table& table, HallOfFameEntry carried) {
    // Relies on the table running from high to low. Carrying 60 into 90, 50, 10 passes 90, takes
    // the place of 50, which takes that of 10, and 10 drops out: 90, 60, 50. Only a strictly lower
    // score is displaced, so a tie goes below those already there, and one that ties with the last
    // entry is not kept.
    if (table.back().score > carried.score) return;
    for (HallOfFameEntry& entry : table) {
        if (entry.score < carried.score) std::swap(entry, carried);
    }
}

std::string mergedHallOfFame(std::string_view onDisk, std::string_view asRead,
                             std::string_view saving) {
    Table read = tableOf(asRead);
    // Each entry read can account for one entry saved. If the game read one "Ann" with 50 and
    // saves two, the second is new and is inserted.
    std::vector<bool> matched(read.size(), false);
    // Starting from the disk's table keeps what other games inserted, and an entry they pushed out
    // stays out, since the game's copy of it is matched as read and skipped.
    Table table = tableOf(onDisk);
    // What the game inserted: its entries that are not the ones it read.
    for (HallOfFameEntry& entry : tableOf(saving)) {
        bool fromFile = false;
        for (std::size_t i = 0; i < read.size() && !fromFile; ++i) {
            if (!matched[i] && read[i].label == entry.label && read[i].score == entry.score) {
                matched[i] = fromFile = true;
            }
        }
        if (!fromFile) insertInto(table, std::move(entry));
    }
    std::size_t labelBytes = 0;
    for (const HallOfFameEntry& entry : table) labelBytes += entry.label.size();
    RecordFileBytes bytes(2 * hallOfFameSize, labelBytes);
    for (const HallOfFameEntry& entry : table) {
        bytes.addLabel(entry.label);
        bytes.addNumber(entry.score);
    }
    return bytes.take();
}

// Works line by line: with 300 on disk, 100 read and 150 to be saved, the game added 50 and the
// line becomes 350.
std::string mergedStatistics(std::string_view onDisk, std::string_view asRead,
                             std::string_view saving) {
    const RecordText disk = splitLines(onDisk, careerStatisticsLines);
    const RecordText read = splitLines(asRead, careerStatisticsLines);
    const RecordText game = splitLines(saving, careerStatisticsLines);
    RecordFileBytes bytes(careerStatisticsLines, 0);
    for (std::size_t i = 0; i < careerStatisticsLines; ++i) {
        bytes.addNumber(addedToFile(readNumber(disk.line(i)), readNumber(read.line(i)),
                                    readNumber(game.line(i))));
    }
    return bytes.take();
}

// Both must match for a save to count as landed. The note is made before the file is replaced, so
// the game's checksum alone would also match after a stop between the two, when the file does not
// yet hold the save.
struct SaveNote {
    std::uint32_t saving = 0;   // the checksum of the game's bytes
    std::uint32_t written = 0;  // and of the lines written, as read back
};

// A room with no note file gets an empty map, and reading ends at the first line that does not
// parse.
std::map<std::string, SaveNote> readNotes(const std::string& folder) {
    std::map<std::string, SaveNote> notes;
    std::ifstream in(folder + "/" + savesNote);
    std::string name;
    SaveNote note;
    while (in >> name >> note.saving >> note.written) notes[name] = note;
    return notes;
}

}  // namespace

Outcome SharedRecords::prepare() {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) return Failure{folder_ + " cannot be made: " + error.message()};
    return Outcome();
}

// The work must not call this again, as the mutex is not recursive. Time spent waiting for the
// mutex does not count against lockPatience, whose clock starts once it is held.
Outcome SharedRecords::locked(const std::function<Outcome()>& work) {
    const std::lock_guard inProcess(mutex_);
    const std::string path = folder_ + "/.lock";
    // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor and with it the
    // lock; O_NOFOLLOW refuses a symbolic link in the lock's place.
    const FileDescriptor lock(
        ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (lock.get() < 0)
        return Failure{std::string("its lock cannot be opened: ") + std::strerror(errno)};
    const auto giveUp =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(lockPatience);
    // A blocking flock would have no time limit, so it is tried every 20 ms. A holder elsewhere or
    // a signal means another try; other errors end the wait.
    while (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return Failure{std::string("it cannot be locked: ") + std::strerror(errno)};
        }
        if (std::chrono::steady_clock::now() > giveUp) return Failure{"another program holds it"};
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return work();  // closing the descriptor lets the lock go
}

Result<std::optional<RecordText>> RoomRecords::readLines(const std::string& name,
                                                         std::size_t maxLines,
                                                         std::size_t maxLineLength) {
    RecordFolder files(shared_.folder());
    Result<std::optional<RecordText>> read = files.readLines(name, maxLines, maxLineLength);
    // A read that fails, or one with another line length, leaves the base kept earlier as it was.
    if (read && maxLineLength == recordLineLength) readBefore(name, maxLines, maxLineLength, *read);
    return read;
}

void RoomRecords::readBefore(const std::string& name, std::size_t maxLines,
                             std::size_t maxLineLength, const std::optional<RecordText>& lines) {
    // A file that did not exist is kept as empty text, which differs from having no entry: the
    // save is then merged against an empty file.
    read_[name] = {maxLines, maxLineLength, lines ? joined(*lines) : std::string()};
}

Outcome RoomRecords::replace(const std::string& name, const std::string& bytes) {
    // The queue holds a pointer to this local, and its callbacks refer to other locals here. That
    // holds because save() returns only when the leader has finished with it.
    SharedRecords::Save save;
    save.name = name;
    save.bytes = bytes;
    // A game that never read the file has no base: the line limit comes from its own bytes, and
    // asRead stays unset, so its bytes are written as they are.
    const auto before = read_.find(name);
    // The file is read as the game read it.
    save.maxLines =
        before != read_.end() ? before->second.maxLines : splitLines(bytes, SIZE_MAX).size();
    save.maxLineLength = before != read_.end() ? before->second.maxLineLength : recordLineLength;
    if (before != read_.end()) save.asRead = before->second.bytes;
    std::map<std::string, SaveNote> notes = readNotes(roomFolder_);
    const std::uint32_t saving = crc32(bytes);
    // A save that landed before the server stopped is not made again.
    save.landed = [&](const std::string& onDisk) {
        const auto noted = notes.find(name);
        return noted != notes.end() && noted->second.saving == saving &&
               noted->second.written == crc32(onDisk);
    };
    save.note = [&](const std::string& written) {
        notes[name] = {saving, crc32(written)};
        std::ostringstream text;
        for (const auto& [file, note] : notes) {
            text << file << " " << note.saving << " " << note.written << "\n";
        }
        // Without its note a save is still made; only a stop in the middle of
        // it could then make it twice.
        (void)RecordFolder(roomFolder_).replace(savesNote, text.str());
    };
    const Outcome saved = shared_.save(save);
    // A failed save leaves the earlier base in place.
    if (saved) read_[name] = {save.maxLines, save.maxLineLength, save.written};
    return saved;
}

// Each thread loops over its own save's stage, looked at under queue_: "continue" looks again at
// once, "break" leaves the switch to wait for a change. Stages run waiting, taken, noteDue, noted,
// done, though the leader's own save skips noteDue and a save with nothing to note goes from taken
// to done.
Outcome SharedRecords::save(Save& save) {
    std::unique_lock lock(queue_);
    waiting_.push_back(&save);
    for (;;) {
        switch (save.stage) {
            case Save::Stage::done:
                return save.outcome;
            case Save::Stage::noteDue:
                // The note is a disk write, so it is made without queue_; otherwise the rooms
                // would write theirs one after another.
                lock.unlock();
                save.note(save.written);
                lock.lock();
                save.stage = Save::Stage::noted;
                changed_.notify_all();
                continue;
            case Save::Stage::waiting:
                if (leading_) break;
                {
                    // Nobody is making saves: this thread makes every one waiting.
                    leading_ = true;
                    std::vector<Save*> batch;
                    // Emptying the queue here sends later arrivals to the next batch. This
                    // thread's own save is in this one, since a save still at waiting has not left
                    // the queue.
                    batch.swap(waiting_);
                    for (Save* taken : batch) taken->stage = Save::Stage::taken;
                    lock.unlock();
                    make(batch, save);
                    lock.lock();
                    // Cleared in the same locked stretch that marks the batch done, so a woken
                    // thread either returns or finds the lead free. Once queue_ is let go, the
                    // owners may return and their saves cease to exist, so the batch must not be
                    // touched after that.
                    leading_ = false;
                    for (Save* made : batch) made->stage = Save::Stage::done;
                    changed_.notify_all();
                }
                continue;
            default:
                break;
        }
        changed_.wait(lock);
    }
}

void SharedRecords::make(const std::vector<Save*>& batch, Save& own) {
    const Outcome locked = this->locked([&]() -> Outcome {
        RecordFolder files(folder_);
        // Each file's saves in the order they came.
        std::vector<std::string> names;
        for (const Save* save : batch) {
            if (std::find(names.begin(), names.end(), save->name) == names.end())
                names.push_back(save->name);
        }
        std::map<std::string, std::string> merged;  // each file's bytes to write
        std::vector<Save*> toNote;
        for (const std::string& name : names) {
            std::vector<Save*> saves;
            for (Save* save : batch) {
                if (save->name == name) saves.push_back(save);
            }
            const Save& first = *saves.front();
            const Result<std::optional<RecordText>> now =
                files.readLines(name, first.maxLines, first.maxLineLength);
            if (!now) {
                // Only this file's saves fail; the other files in the batch go on.
                for (Save* save : saves)
                    save->outcome = Failure{"it cannot be read now: " + now.reason()};
                continue;
            }
            // The file as each save finds it: as read now, then as the saves
            // before it in this batch leave it.
            std::string current = *now ? joined(**now) : std::string();
            bool changed = false;
            for (Save* save : saves) {
                const std::string found = asLines(current, save->maxLines, save->maxLineLength);
                if (save->landed(found)) {
                    save->written = found;
                    continue;
                }
                // Each save builds on the one before. If three games read 100 and would write 101,
                // 102 and 103, the first gives 101, the second adds 2 for 103 and the third adds 3
                // for 106.
                current = mergedRecordFile(name, found, save->asRead ? *save->asRead : found,
                                           save->bytes);
                changed = true;
                toNote.push_back(save);
            }
            if (!changed) continue;
            merged[name] = current;
            // The disk never holds the steps in between, only the last, so each save's note must
            // carry the checksum of the final text to be recognised after a restart.
            for (Save* save : saves)
                save->written = asLines(current, save->maxLines, save->maxLineLength);
        }
        // Every room notes its save on its own thread, all at once; this
        // thread notes its own among them.
        std::unique_lock lock(queue_);
        for (Save* save : toNote) {
            // This thread is here and not in save()'s loop, so it would never answer a noteDue of
            // its own and the wait below would not end.
            if (save != &own) save->stage = Save::Stage::noteDue;
        }
        changed_.notify_all();
        if (std::find(toNote.begin(), toNote.end(), &own) != toNote.end()) {
            lock.unlock();
            own.note(own.written);
            lock.lock();
            own.stage = Save::Stage::noted;
        }
        // No file is replaced until the last note is made. With nothing to note this passes at
        // once.
        changed_.wait(lock, [&] {
            return std::all_of(toNote.begin(), toNote.end(),
                               [](const Save* save) { return save->stage == Save::Stage::noted; });
        });
        lock.unlock();
        for (const auto& [name, bytes] : merged) {
            const Outcome replaced = files.replace(name, bytes);
            for (Save* save : batch) {
                if (save->name == name) save->outcome = replaced;
            }
        }
        // Success here means only that the lock was had; each save already carries its own file's
        // outcome, which the branch below must not overwrite.
        return Outcome();
    });
    if (!locked) {
        for (Save* save : batch) save->outcome = locked;
    }
}

std::string mergedRecordFile(std::string_view name, std::string_view onDisk,
                             std::string_view asRead, std::string_view saving) {
    // Compared as lines, so a difference in line ends alone does not lead to a merge.
    if (asLines(onDisk, SIZE_MAX, recordLineLength) ==
        asLines(asRead, SIZE_MAX, recordLineLength)) {
        return std::string(saving);
    }
    if (name == careerStatisticsFile) return mergedStatistics(onDisk, asRead, saving);
    if (name == playersHallOfFameFile || name == peopleHallOfFameFile) {
        return mergedHallOfFame(onDisk, asRead, saving);
    }
    return std::string(saving);
}

}  // namespace trudgemere::server
