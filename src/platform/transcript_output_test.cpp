#include "platform/transcript_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "console/line_input.h"
#include "testing/test_platform.h"
#include "testing/virtual_terminal.h"

namespace trudgemere {
namespace {

// A terminal whose output is a transcript, as the real one's is when standard
// output is a file or pipe: a paint before every key, the line being typed
// marked as such, the keys typed on a terminal that echoes them.
class TranscriptTerminal : public Terminal {
  public:
    TranscriptTerminal(int outputFd, int echoFd, std::string_view keys)
        : transcript(outputFd, echoFd) {
        for (char c : keys) {
            this->keys.push_back(c == '\r'   ? Key{Key::Kind::enter, 0}
                                 : c == '\b' ? Key{Key::Kind::backspace, 0}
                                 : c == '\x1b'
                                     ? Key{Key::Kind::escape, 0}
                                     : Key{Key::Kind::character, static_cast<unsigned char>(c)});
        }
    }
    void paint(Screen& screen) override { transcript.paint(screen, typing_); }
    Key readKey(Screen& screen) override {
        paint(screen);
        if (keys.empty()) throw InputClosed();
        const Key key = keys.front();
        keys.pop_front();
        typing_ = key.kind != Key::Kind::enter;
        return key;
    }

    TranscriptOutput transcript;
    std::deque<Key> keys;

  private:
    bool typing_ = false;
};

// A file that goes when the test does, and what was written to it.
struct TemporaryFile {
    TemporaryFile() : file(std::tmpfile()), fd(fileno(file)) {}
    ~TemporaryFile() { std::fclose(file); }
    std::string text() const {
        std::string bytes;
        char buffer[4096];
        for (ssize_t count;
             (count = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()))) > 0;) {
            bytes.append(buffer, static_cast<std::size_t>(count));
        }
        return bytes;
    }
    std::FILE* file;
    int fd;
};

// Answers the prompt "Name:" with the keys, the transcript going to `outputFd`
// and the echo to `echoFd`; the output finished after the answer.
void answer(int outputFd, int echoFd, std::string_view keys) {
    TranscriptTerminal terminal(outputFd, echoFd, keys);
    testing::TestMachine machine;
    Game game({terminal, machine.clock, machine.random, machine.calendar, machine.files,
               machine.printer});
    try {
        readLine(game, "Name:", false);
        terminal.transcript.finish(game.screen);
    } catch (const InputClosed&) {
        // The keys ran out in the middle of the answer: the echo stays as it is.
    }
}

// The rows a terminal of 80 columns shows for these bytes (the terminal
// driver sending each LF as CR LF), trailing blanks and blank rows left out.
std::vector<std::string> shownRows(const std::string& bytes) {
    std::string sent;
    for (char c : bytes) sent += c == '\n' ? std::string("\r\n") : std::string(1, c);
    testing::VirtualTerminal terminal(25, 80);
    terminal.feed(sent);
    EXPECT_EQ(terminal.faults(), std::vector<std::string>{});
    std::vector<std::string> rows;
    for (int row = 1; row <= terminal.rows(); ++row) {
        std::string text;
        for (int column = 1; column <= terminal.columns(); ++column) {
            const char32_t glyph = terminal.cell(row, column).glyph;
            text += glyph == U'?' ? ' ' : static_cast<char>(glyph);
        }
        text.erase(text.find_last_not_of(' ') + 1);
        if (!text.empty()) rows.push_back(text);
    }
    return rows;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

const std::string a75(75, 'a');  // fills the prompt's row: "Name:" is 5 columns
const std::string b80(80, 'b');

const struct {
    const char* name;
    std::string keys;        // before the Enter that ends the answer
    std::string transcript;  // the transcript after the Enter
    std::string echo;        // what the terminal shows before the Enter, output in a file
} answers[] = {
    {"short, edited in place", "Anm\bn", "Name:Ann\n", "Ann"},
    {"long: a row at a time as the screen wraps it", a75 + "bbbbb", "Name:" + a75 + "\nbbbbb\n",
     "bbbbb"},
    {"edited within the row after the wrap", a75 + "bbb\bc", "Name:" + a75 + "\nbbc\n", "bbc"},
    // Taken back past the wrap: the row written out stays, and the answer as
    // kept comes again on the next line, in the transcript and on the terminal.
    {"Backspace back over the wrap", a75 + "bbbbb\b\b\b\b\b\b\bXY",
     "Name:" + a75 + "\n" + std::string(73, 'a') + "XY\n", std::string(73, 'a') + "XY"},
    {"Esc after the wrap", a75 + "bb\x1b" + "Bea", "Name:" + a75 + "\nBea\n", "Bea"},
    {"a kept answer longer than a row, written again a row at a time", a75 + b80 + "ccc\b\b\b\b",
     "Name:" + a75 + "\n" + b80 + "\n" + a75 + "bbbbb\n" + std::string(74, 'b') + "\n",
     std::string(74, 'b')},
};

TEST(TranscriptOutput, AnAnswerShowsAsKeptInTheTranscriptAndOnTheTerminal) {
    for (const auto& c : answers) {
        SCOPED_TRACE(c.name);
        // The transcript in a file, the echo on a terminal of its own.
        {
            TemporaryFile output, echo;
            answer(output.fd, echo.fd, c.keys + "\r");
            EXPECT_EQ(output.text(), c.transcript);
            EXPECT_EQ(shownRows(echo.text()), std::vector<std::string>{})
                << "the echo is not all taken back";
        }
        {
            TemporaryFile output, echo;
            answer(output.fd, echo.fd, c.keys);
            EXPECT_EQ(shownRows(echo.text()), std::vector<std::string>{c.echo});
        }
        // `| tee`: the transcript shown on the terminal that echoes the keys.
        {
            TemporaryFile both;
            answer(both.fd, both.fd, c.keys + "\r");
            EXPECT_EQ(shownRows(both.text()), linesOf(c.transcript));
        }
    }
}

// A game carried on in the middle of a line paints first after some of it was
// typed, so the output holds that much as written. Taken back past it, the
// row as the screen shows it comes again on a new line.
TEST(TranscriptOutput, ALineTakenBackPastWhatItsFirstPaintWroteComesAgainWhole) {
    TemporaryFile output, echo;
    TranscriptOutput transcript(output.fd, echo.fd);
    Screen screen;
    screen.writeText("Name:Ann");
    transcript.paint(screen, false);
    screen.eraseBack();
    screen.eraseBack();
    transcript.paint(screen, true);
    screen.writeText("lex");
    transcript.paint(screen, true);
    EXPECT_EQ(shownRows(echo.text()), std::vector<std::string>{"Name:Alex"});
    screen.newLine();
    transcript.finish(screen);
    EXPECT_EQ(output.text(), "Name:Ann\nName:Alex\n");
}

}  // namespace
}  // namespace trudgemere
