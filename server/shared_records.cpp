#include "shared_records.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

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

constexpr const char* savesNote = "saves.txt";

// The lines of `text`, each ended by LF.
std::string joined(const RecordText& text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) bytes.append(text.line(i)).push_back('\n');
    return bytes;
}

// `bytes` as a read under these caps would give them, each line ended by LF.
std::string asLines(std::string_view bytes, std::size_t maxLines, std::size_t maxLineLength) {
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
    if (table.back().score > carried.score) return;
    for (HallOfFameEntry& entry : table) {
        if (entry.score < carried.score) std::swap(entry, carried);
    }
}

std::string mergedHallOfFame(std::string_view onDisk, std::string_view asRead,
                             std::string_view saving) {
    Table read = tableOf(asRead);
    std::vector<bool> matched(read.size(), false);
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

struct SaveNote {
    std::uint32_t saving = 0;   // the checksum of the game's bytes
    std::uint32_t written = 0;  // and of the lines written, as read back
};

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

Outcome SharedRecords::locked(const std::function<Outcome()>& work) {
    const std::lock_guard inProcess(mutex_);
    const std::string path = folder_ + "/.lock";
    const FileDescriptor lock(
        ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (lock.get() < 0)
        return Failure{std::string("its lock cannot be opened: ") + std::strerror(errno)};
    const auto giveUp =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(lockPatience);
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
    if (read && maxLineLength == recordLineLength) readBefore(name, maxLines, maxLineLength, *read);
    return read;
}

void RoomRecords::readBefore(const std::string& name, std::size_t maxLines,
                             std::size_t maxLineLength, const std::optional<RecordText>& lines) {
    read_[name] = {maxLines, maxLineLength, lines ? joined(*lines) : std::string()};
}

Outcome RoomRecords::replace(const std::string& name, const std::string& bytes) {
    return shared_.locked([&]() -> Outcome {
        RecordFolder files(shared_.folder());
        const auto before = read_.find(name);
        // The file now, read as the game read it.
        const std::size_t maxLines =
            before != read_.end() ? before->second.maxLines : splitLines(bytes, SIZE_MAX).size();
        const std::size_t maxLineLength =
            before != read_.end() ? before->second.maxLineLength : recordLineLength;
        const Result<std::optional<RecordText>> now =
            files.readLines(name, maxLines, maxLineLength);
        if (!now) return Failure{"it cannot be read now: " + now.reason()};
        const std::string onDisk = *now ? joined(**now) : std::string();

        // A save that landed before the server stopped is not made again.
        std::map<std::string, SaveNote> notes = readNotes(roomFolder_);
        const std::uint32_t saving = crc32(bytes);
        if (const auto noted = notes.find(name); noted != notes.end() &&
                                                 noted->second.saving == saving &&
                                                 noted->second.written == crc32(onDisk)) {
            readBefore(name, maxLines, maxLineLength, *now);
            return Outcome();
        }

        const std::string merged = mergedRecordFile(
            name, onDisk, before != read_.end() ? before->second.bytes : onDisk, bytes);
        const std::string written = asLines(merged, maxLines, maxLineLength);
        notes[name] = {saving, crc32(written)};
        std::ostringstream text;
        for (const auto& [file, note] : notes) {
            text << file << " " << note.saving << " " << note.written << "\n";
        }
        // Without its note a save is still made; only a stop in the middle of
        // it could then make it twice.
        (void)RecordFolder(roomFolder_).replace(savesNote, text.str());
        Outcome saved = files.replace(name, merged);
        if (saved) read_[name] = {maxLines, maxLineLength, written};
        return saved;
    });
}

std::string mergedRecordFile(std::string_view name, std::string_view onDisk,
                             std::string_view asRead, std::string_view saving) {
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
