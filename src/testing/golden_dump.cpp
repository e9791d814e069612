/*
 * Writes a game's screens and the texts it left as a readable dump, reads such a dump back, and
 * tells in words where two of them first differ. The writing half appends to a string the caller
 * owns, and that string must already open with a "game " line, which the reading half demands
 * before anything else. Reading goes line by line, each heading deciding how many lines follow it,
 * and gives up at the first line that does not fit. The layout is spelled out once in the writing
 * half and again in the reading half, so a change to one needs the same change in the other.
 * Comparison works on dumps already read and relies on the row counts and widths checked there.
 */
#include "testing/golden_dump.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "model/cp437.h"

namespace trudgemere::testing {

namespace {

// The kind's word in a screen's heading.
const char* kindName(ScreenKind kind) {
    return kind == ScreenKind::paint ? "paint" : "prompt";
}

// Counts cells, not bytes: a row's text may take more bytes than this in UTF-8, while its colours
// are one hex digit a cell and take exactly this many.
constexpr std::size_t columns = Screen::columns;

// The characters of UTF-8 text, each as its bytes; a byte that starts no
// whole character counts as one.
std::vector<std::string_view> charactersOf(std::string_view text) {
    // The pieces are views into the text passed in, so they are good only as long as that text
    // lives.
    std::vector<std::string_view> characters;
    while (!text.empty()) {
        const Utf8Step step = decodeUtf8Step(text);
        // Falling back to a length of 1 keeps the loop moving over malformed bytes; a length of 0
        // would never end it.
        const std::size_t length = step.kind == Utf8Step::Kind::character ? step.length : 1;
        characters.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return characters;
}

// The lines of a text one at a time, counted from 1; a closing LF ends the
// last line rather than starting one.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool next(std::string_view& line) {
        if (text_.empty()) return false;
        // Without an LF, substr up to npos takes all that is left. "a\n\nb" gives "a", "" and "b",
        // while "a\n" gives just "a".
        const std::size_t end = text_.find('\n');
        line = text_.substr(0, end);
        text_.remove_prefix(end == std::string_view::npos ? text_.size() : end + 1);
        // Counted after a line is taken, so number() names the line last handed out. When the text
        // ends too early it stays at the last line there was, and that is the number an error
        // shows.
        ++number_;
        return true;
    }
    int number() const { return number_; }

  private:
    std::string_view text_;
    int number_ = 0;
};

// The whole number that is all of `text`, or -1.
int wholeNumber(std::string_view text) {
    int value = -1;
    // from_chars stops at the first character that is no digit, so "12x" yields 12 with `end`
    // short of the text, and the check below turns it into -1. Empty text and numbers too large
    // for an int report an error and give -1 as well.
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    return fault == std::errc() && end == text.data() + text.size() ? value : -1;
}

// Reads a screen's heading into `screen`; false when it is not one.
bool readScreenHeading(std::string_view line, DumpScreen& screen) {
    // sscanf needs a closing NUL, which a view into the middle of the dump does not have.
    const std::string heading(line);
    char kind[16];
    char cells[17];
    int length = 0;
    // The widths 15 and 16 leave room for the NUL in each buffer. %n is not counted among the five
    // fields; it stores how much was read, so comparing it with the heading's size refuses
    // anything left over. Cells of 20 digits, for instance, are read up to the 16th and the line
    // is turned down.
    const int fields =
        std::sscanf(heading.c_str(), "== screen %d %15s cursor %d,%d cells %16s%n", &screen.number,
                    kind, &screen.cursorRow, &screen.cursorColumn, cells, &length);
    if (fields != 5 || static_cast<std::size_t>(length) != heading.size()) return false;
    const std::string_view kindWord = kind;
    if (kindWord != "paint" && kindWord != "prompt") return false;
    screen.kind = kindWord == "paint" ? ScreenKind::paint : ScreenKind::prompt;
    screen.cells = cells;
    return true;
}

// Reads row `row` of a screen; false when the line is not that row.
bool readScreenRow(std::string_view line, int row, DumpScreen& screen) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d|", row);
    // The size is checked before the subtractions below, which are unsigned and would wrap on a
    // short line. The 3 is the label, such as " 1|", and the 1 is the bar before the colours.
    if (!line.starts_with(label) || line.size() < 3 + 1 + columns) return false;
    const std::string_view text = line.substr(3, line.size() - 3 - 1 - columns);
    // The colours are cut from the end because the text before them varies in bytes and may hold a
    // '|' itself. With 80 columns and one two-byte character in the text, the line has 165 bytes,
    // and 165 - 84 leaves the 81 bytes of text.
    const std::string_view colours = line.substr(line.size() - columns);
    if (line[line.size() - columns - 1] != '|') return false;
    // The comparison of two screens indexes characters by column without a check of its own, so a
    // row of any other width must be turned away here.
    if (charactersOf(text).size() != columns) return false;
    const auto hexDigit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    if (!std::all_of(colours.begin(), colours.end(), hexDigit)) return false;
    screen.text.emplace_back(text);
    screen.colours.emplace_back(colours);
    return true;
}

// Reads a part's heading "== <title> (<n> lines)"; false when it is not one.
bool readSectionHeading(std::string_view line, DumpSection& section, int& lines) {
    // Searched from the right so that a title may itself contain " (". In "== end (1 line)" the
    // match is at 6, and the title is the 3 characters from 3. A match at 3 or before would mean
    // an empty title.
    const std::size_t open = line.rfind(" (");
    if (open == std::string_view::npos || open <= 3) return false;
    std::string_view count = line.substr(open + 2);
    // Either ending is taken with any number; what remains must then be a whole number, or the
    // result is -1 and the heading is refused.
    for (const std::string_view ending : {" line)", " lines)"}) {
        if (count.ends_with(ending)) {
            count.remove_suffix(ending.size());
            break;
        }
    }
    lines = wholeNumber(count);
    section.title = line.substr(3, open - 3);
    return lines >= 0;
}

}  // namespace

// Takes in the rows as the screen holds them, not their UTF-8 form, so the digest can tell apart
// bytes that look the same in a dump. Each row's text comes before its colours, and the cursor
// comes last. Changing what goes in or its order can change the digests, and dumps stored earlier
// would then no longer match.
void foldScreen(Digest& digest, const Screen& screen) {
    for (int row = 1; row <= Screen::rows; ++row) {
        digest.add(screen.rowView(row));
        digest.add(screen.rowColours(row));
    }
    digest.add(screen.cursorRow());
    digest.add(screen.cursorColumn());
}

// Appends one screen in the form that the reader expects: a heading, then every row as label,
// text, bar and colours. The digest is started afresh here, so a screen's cells value does not
// depend on the screens before it.
void appendDumpScreen(std::string& dump, int number, ScreenKind kind, const Screen& screen) {
    Digest cells;
    foldScreen(cells, screen);
    char header[96];
    // The buffer has room to spare: even with three 11-character numbers and 16 digits of cells,
    // the heading comes to 83 characters.
    std::snprintf(header, sizeof header, "== screen %d %s cursor %d,%d cells %s\n", number,
                  kindName(kind), screen.cursorRow(), screen.cursorColumn(), cells.hex().c_str());
    dump += header;
    for (int row = 1; row <= Screen::rows; ++row) {
        char label[8];
        std::snprintf(label, sizeof label, "%2d|", row);
        dump += label;
        dump += toUtf8(screen.rowView(row));
        dump += '|';
        dump += screen.rowColours(row);
        dump += '\n';
    }
}

// Appends a part as a heading with its line count, then each line behind a bar. Unlike LineReader,
// this counts an empty last line after a closing LF: "a\nb\n" gives 3 lines and "a\nb" gives 2, so
// a missing final LF shows up as a difference. Empty bytes give 0 lines.
void appendDumpSection(std::string& dump, std::string_view title, std::string_view bytes) {
    std::vector<std::string_view> lines;
    // The condition only keeps empty input out, since `bytes` does not change; the loop ends by
    // the break, once no further LF is found.
    for (std::size_t start = 0; !bytes.empty();) {
        const std::size_t end = bytes.find('\n', start);
        lines.push_back(bytes.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    dump += "== ";
    dump += title;
    dump += " (" + std::to_string(lines.size()) + (lines.size() == 1 ? " line)\n" : " lines)\n");
    for (const std::string_view line : lines) {
        dump += '|';
        dump += toUtf8(line);
        dump += '\n';
    }
}

// Gives the dump, or nullopt with `error` naming the line and what was expected there. `error` is
// left untouched on success. Whatever was read before a failure is dropped, so the helpers may
// leave a screen or part half filled when they return false.
std::optional<GoldenDump> readDump(std::string_view text, std::string& error) {
    LineReader reader(text);
    const auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(reader.number()) + ": " + why;
        return std::nullopt;
    };
    GoldenDump dump;
    std::string_view line;
    if (!reader.next(line) || !line.starts_with("game ")) {
        return fail("not a golden game's digest line (\"game <seed> ...\")");
    }
    dump.digestLine = line;
    while (reader.next(line)) {
        // Must be tested before the plain "== " below, which matches a screen's heading too.
        if (line.starts_with("== screen ")) {
            DumpScreen& screen = dump.screens.emplace_back();
            if (!readScreenHeading(line, screen)) {
                return fail(
                    "not a screen's heading \"== screen <n> <paint|prompt> cursor "
                    "<row>,<column> cells <hex>\"");
            }
            // Exactly Screen::rows rows are taken, each in its turn, so a screen that was read can
            // later be indexed by row without a check.
            for (int row = 1; row <= Screen::rows; ++row) {
                if (!reader.next(line) || !readScreenRow(line, row, screen)) {
                    return fail("not row " + std::to_string(row) + " of screen " +
                                std::to_string(screen.number) +
                                " (\"<row>|<80 characters>|<80 colours>\")");
                }
            }
        } else if (line.starts_with("== ")) {
            DumpSection& section = dump.sections.emplace_back();
            int lines = 0;
            if (!readSectionHeading(line, section, lines)) {
                return fail("not a part's heading \"== <title> (<n> lines)\"");
            }
            // The count in the heading decides where the part ends, so a text cut short is
            // noticed, and a line too many falls through to the refusal below.
            for (int i = 0; i < lines; ++i) {
                if (!reader.next(line) || !line.starts_with("|")) {
                    return fail("not line " + std::to_string(i + 1) + " of " + section.title);
                }
                section.lines.emplace_back(line.substr(1));
            }
        } else {
            return fail("neither a screen nor a part of what the game left");
        }
    }
    return dump;
}

namespace {

// Whether two screens hold the same: kind, cursor, cells and rows.
bool sameScreen(const DumpScreen& a, const DumpScreen& b) {
    // The screens' numbers are left out on purpose of the comparison by position. The digest is
    // compared besides the text because different cell bytes can read the same in UTF-8.
    return a.kind == b.kind && a.cursorRow == b.cursorRow && a.cursorColumn == b.cursorColumn &&
           a.cells == b.cells && a.text == b.text && a.colours == b.colours;
}

// The kind of a screen in a sentence.
const char* kindWords(ScreenKind kind) {
    return kind == ScreenKind::paint ? "a paint" : "a line prompt";
}

// Where a screen's cursor is, in words; "none" when there is no screen.
std::string cursorWords(const DumpScreen* screen) {
    if (screen == nullptr) return "none";
    return "row " + std::to_string(screen->cursorRow) + " column " +
           std::to_string(screen->cursorColumn);
}

// Text of ASCII characters padded with blanks to a screen's width.
std::string padded(std::string_view text) {
    std::string out(text);
    // The max keeps a text that is already wider from being cut. resize counts bytes, which equals
    // columns only for ASCII.
    out.resize(std::max(out.size(), columns), ' ');
    return out;
}

// One line of the side-by-side table: "<label>|<left>|<right>|", each side a
// screen row wide.
void appendSides(std::string& out, std::string_view label, std::string_view left,
                 std::string_view right) {
    out.append(label).append("|").append(left).append("|").append(right).append("|\n");
}

// The first screen that differs, side by side with the other dump's screen of
// that number, which may be missing (that dump ended before it).
void appendScreens(std::string& out, const DumpScreen* expected, const DumpScreen* actual,
                   std::size_t expectedCount, std::size_t actualCount) {
    // At least one of the two screens must be given; when both are, the expected one supplies the
    // number.
    const int number = expected != nullptr ? expected->number : actual->number;
    out += "screen " + std::to_string(number) + " is the first that differs (expected has " +
           std::to_string(expectedCount) + " screens, actual " + std::to_string(actualCount) +
           "): ";
    if (expected == nullptr || actual == nullptr) {
        const DumpScreen* const shown = expected != nullptr ? expected : actual;
        out += std::string("only ") + (expected != nullptr ? "expected" : "actual") + " has it, " +
               kindWords(shown->kind) + "\n";
    } else if (expected->kind != actual->kind) {
        out += std::string(kindWords(expected->kind)) + " in expected, " + kindWords(actual->kind) +
               " in actual\n";
    } else {
        out += std::string(kindWords(expected->kind)) + "\n";
    }
    out += "cursor: expected " + cursorWords(expected) + ", actual " + cursorWords(actual) + "\n";
    appendSides(out, "   ", padded("expected"), padded("actual"));
    const std::string blank(columns, ' ');
    bool rowDiffers = false;
    for (std::size_t row = 0; row < Screen::rows; ++row) {
        const std::string& left = expected != nullptr ? expected->text[row] : blank;
        const std::string& right = actual != nullptr ? actual->text[row] : blank;
        std::string marks(columns, ' ');
        // With one screen missing there is nothing to compare: the marks stay blank, no row gets a
        // star, and the missing side is shown as blanks.
        if (expected != nullptr && actual != nullptr) {
            const std::vector<std::string_view> leftCharacters = charactersOf(left);
            const std::vector<std::string_view> rightCharacters = charactersOf(right);
            for (std::size_t column = 0; column < columns; ++column) {
                // The text is compared character by character, since a byte offset would drift
                // from its column after the first multi-byte character. Colours are one byte a
                // cell and can be indexed directly.
                if (leftCharacters[column] != rightCharacters[column] ||
                    expected->colours[row][column] != actual->colours[row][column]) {
                    marks[column] = '^';
                }
            }
        }
        const bool differs = marks != blank;
        rowDiffers = rowDiffers || differs;
        char label[8];
        std::snprintf(label, sizeof label, "%2zu%c", row + 1, differs ? '*' : ' ');
        appendSides(out, label, left, right);
        if (differs) {
            appendSides(out, "  c", expected->colours[row], actual->colours[row]);
            appendSides(out, "  ^", marks, marks);
        }
    }
    // The second note needs both screens, with the same kind and cursor. Since they are known to
    // differ and no row does, the digests are all that is left to differ. A different kind or
    // cursor has already been told above the table.
    if (rowDiffers) {
        out +=
            "* marks a row that differs; under it, c: its colours (a hex digit a cell) and "
            "^: the cells that differ\n";
    } else if (expected != nullptr && actual != nullptr && expected->kind == actual->kind &&
               cursorWords(expected) == cursorWords(actual)) {
        out +=
            "no row shows the difference: the cells differ in bytes that look alike (a 0x00 "
            "cell shows as a blank)\n";
    }
}

// Where a part of what the game left differs between the dumps.
struct PartDifference {
    // The pointers lead into the two dumps being compared, so those must outlive this record.
    std::string title;
    const DumpSection* expected;  // nullptr when only the actual dump has the part
    const DumpSection* actual;    // nullptr when only the expected dump has it
    std::size_t line;             // the first differing line, from 0
};

// Every part that differs between the dumps: the expected dump's parts in
// order, then those that only the actual dump has.
std::vector<PartDifference> partDifferences(const GoldenDump& expected, const GoldenDump& actual) {
    const auto find = [](const GoldenDump& dump, const std::string& title) {
        // Parts are matched by title rather than position, so the same parts in another order are
        // no difference.
        const auto found = std::find_if(dump.sections.begin(), dump.sections.end(),
                                        [&](const DumpSection& s) { return s.title == title; });
        return found == dump.sections.end() ? nullptr : &*found;
    };
    std::vector<PartDifference> differences;
    for (const DumpSection& section : expected.sections) {
        const DumpSection* const other = find(actual, section.title);
        if (other == nullptr) {
            differences.push_back({section.title, &section, nullptr, 0});
            continue;
        }
        const auto [left, right] = std::mismatch(section.lines.begin(), section.lines.end(),
                                                 other->lines.begin(), other->lines.end());
        if (left != section.lines.end() || right != other->lines.end()) {
            const auto line = static_cast<std::size_t>(left - section.lines.begin());
            differences.push_back({section.title, &section, other, line});
        }
    }
    for (const DumpSection& section : actual.sections) {
        if (find(expected, section.title) == nullptr) {
            differences.push_back({section.title, nullptr, &section, 0});
        }
    }
    return differences;
}

// The part's name in a sentence.
std::string partWords(const std::string& title) {
    if (title == "end") return "the game's end";
    if (title.starts_with("file ")) return "record file " + title.substr(5);
    return "the " + title;
}

// Where a part differs, in a few words: "from line <n>" or which dump alone has it.
std::string whereWords(const PartDifference& difference) {
    if (difference.expected == nullptr) return "only in actual";
    if (difference.actual == nullptr) return "only in expected";
    return "from line " + std::to_string(difference.line + 1);
}

// The first differing line of a part, with the line before it when there is one.
void appendPart(std::string& out, const PartDifference& difference) {
    const auto count = [](const DumpSection* section) {
        return section == nullptr ? std::string("none") : std::to_string(section->lines.size());
    };
    out += partWords(difference.title) + " differs " + whereWords(difference) +
           " (lines: expected " + count(difference.expected) + ", actual " +
           count(difference.actual) + ")\n";
    const std::size_t line = difference.line;
    const std::string before = "line " + std::to_string(line);
    const std::size_t width = std::max<std::size_t>(before.size(), 8) + 1;
    const auto appendLine = [&](std::string label, const DumpSection* section, std::size_t at) {
        label.resize(width, ' ');
        out += "  " + label;
        if (section == nullptr) {
            out += "(no such part)\n";
        } else if (at >= section->lines.size()) {
            out += "(no line " + std::to_string(at + 1) + ")\n";
        } else {
            out += "|" + section->lines[at] + "\n";
        }
    };
    if (line > 0) {
        // The line before the first difference is the same in both parts, so showing it once is
        // enough.
        appendLine(before, difference.expected != nullptr ? difference.expected : difference.actual,
                   line - 1);
    }
    appendLine("expected", difference.expected, line);
    appendLine("actual", difference.actual, line);
}

}  // namespace

// Returns an empty string when all screens and parts agree; the digest lines are not compared.
// Otherwise the first line sums up where the screens and every differing part diverge, and the
// details of one difference follow, the screens taking precedence over the parts.
std::string dumpDifference(const GoldenDump& expected, const GoldenDump& actual) {
    const std::size_t common = std::min(expected.screens.size(), actual.screens.size());
    std::size_t screen = 0;
    while (screen < common && sameScreen(expected.screens[screen], actual.screens[screen])) {
        ++screen;
    }
    // If the common screens all agree, the counts decide. With 10 expected and 12 actual, `screen`
    // stops at 10, which is past the expected ones, so the eleventh actual screen is reported with
    // nothing opposite it.
    const bool screensDiffer = screen < common || expected.screens.size() != actual.screens.size();
    const std::vector<PartDifference> parts = partDifferences(expected, actual);
    if (!screensDiffer && parts.empty()) return "";

    std::string out = "differs:";
    const char* separator = " ";
    if (screensDiffer) {
        const DumpScreen& first =
            screen < expected.screens.size() ? expected.screens[screen] : actual.screens[screen];
        out += " the screens from screen " + std::to_string(first.number);
        separator = "; ";
    }
    for (const PartDifference& part : parts) {
        out += separator + partWords(part.title) + " " + whereWords(part);
        separator = "; ";
    }
    out += "\n";
    if (screensDiffer) {
        appendScreens(out, screen < expected.screens.size() ? &expected.screens[screen] : nullptr,
                      screen < actual.screens.size() ? &actual.screens[screen] : nullptr,
                      expected.screens.size(), actual.screens.size());
    } else {
        // There is a part to show here: with no differing screens and no differing parts, the
        // function has already returned.
        appendPart(out, parts.front());
    }
    return out;
}

}  // namespace trudgemere::testing
