// The real program: the game on this machine's terminal, clock, calendar,
// record files and print file, kept in a journal as it goes so that a game
// stopped in any way can be carried on. The command line is read GNU style;
// nothing is read from the environment here.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/run_game.h"
#include "model/game.h"
#include "platform/command_line.h"
#include "platform/journal_file.h"
#include "platform/print_file.h"
#include "platform/real_terminal.h"
#include "platform/record_folder.h"
#include "platform/system_clock.h"
#include "portable/clock_random.h"
#include "session/journaled_game.h"

namespace {

using namespace trudgemere;

// A standard descriptor that was closed is opened on /dev/null, so that no
// record file opened later can take its number and receive the screen.
void openStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1) {
            const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (opened >= 0 && opened != fd) {
                dup2(opened, fd);
                close(opened);
            }
        }
    }
}

void say(const std::string& line) {
    std::fprintf(stderr, "trudgemere: %s\n", line.c_str());
}

// "25 Dec 2026 17:02", local time.
std::string timeText(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[40];
    std::strftime(text, sizeof text, "%b %Y %H:%M", &local);
    return std::to_string(local.tm_mday) + " " + text;
}

// The player's answer to the question on standard input: true for yes
// (Enter alone too), false for no; nullopt when the input ended.
std::optional<bool> askYesNo(const std::string& question) {
    for (;;) {
        std::fputs(question.c_str(), stdout);
        std::fflush(stdout);
        std::string answer;
        char c = 0;
        ssize_t got = 0;
        while ((got = ::read(STDIN_FILENO, &c, 1)) == 1 && c != '\n') answer += c;
        if (got <= 0 && answer.empty()) {
            std::fputs("\n", stdout);
            return std::nullopt;
        }
        while (!answer.empty() && (answer.back() == '\r' || answer.back() == ' '))
            answer.pop_back();
        if (answer.empty() || answer == "y" || answer == "Y" || answer == "yes") return true;
        if (answer == "n" || answer == "N" || answer == "no") return false;
    }
}

// Sets the journal's unfinished game aside under a dated name and says where,
// in one line with `problem` (why it cannot be carried on) when there is
// one; the journal is then empty, for a new game. False when it could not be
// set aside.
bool setAside(JournalFile& journal, const std::string& problem, std::vector<std::string>& notices) {
    const std::string game = "the unfinished game in " + journal.name();
    const std::string cannot = problem.empty() ? "" : " cannot be carried on: " + problem + ".";
    const Result<std::string> aside = journal.setAside();
    if (!aside) {
        say(game + cannot + (problem.empty() ? "" : " It") + " could not be kept aside (" +
            aside.reason() + "), so no new game begins. Move it away" +
            (problem.empty() ? ", or carry it on with --resume." : "."));
        return false;
    }
    notices.push_back(game + cannot + (problem.empty() ? "" : " It") + " is kept as " + *aside +
                      ".");
    return true;
}

// What the journal holds and what the player wants: the unfinished game to
// carry on, or nothing for a new game (the journal then empty). False when
// the program is to stop.
bool chooseGame(JournalFile& journal, CommandLine::Journal asked,
                std::optional<UnfinishedGame>& unfinished, std::vector<std::string>& notices) {
    const Result<std::string> text = journal.read();
    Result<std::optional<UnfinishedGame>> examined =
        text ? examineJournal(*text)
             : Result<std::optional<UnfinishedGame>>(Failure{text.reason()});
    if (text && text->empty()) examined = std::optional<UnfinishedGame>();
    if (!examined) return setAside(journal, examined.reason(), notices);
    if (!*examined) {
        const Outcome emptied = journal.restart();
        if (!emptied) say(journal.name() + " could not be emptied: " + emptied.reason());
        return true;
    }
    bool resume = asked == CommandLine::Journal::resume;
    if (asked == CommandLine::Journal::ask && isatty(STDIN_FILENO)) {
        const std::optional<bool> yes =
            askYesNo("An unfinished game was found: " + describeGame((*examined)->summary) +
                     ", last answer " + timeText(journal.lastWritten()) + ". Resume it? [Y/n] ");
        if (!yes) {
            say("no answer; the unfinished game is kept in " + journal.name() + ".");
            return false;
        }
        resume = *yes;
    }
    if (resume) {
        unfinished = std::move(**examined);
        const Outcome kept = journal.keepFirst(unfinished->wholeBytes);
        if (!kept) say(journal.name() + " could not be mended: " + kept.reason());
        return true;
    }
    return setAside(journal, "", notices);
}

void sayAll(const std::vector<std::string>& notices) {
    for (const std::string& notice : notices) say(notice);
}

}  // namespace

int main(int argc, char** argv) {
    openStandardDescriptors();
    const Result<CommandLine> line = readCommandLine(argc, argv);
    if (!line) {
        say(line.reason());
        std::fputs("Try 'trudgemere --help' for more information.\n", stderr);
        return 2;
    }
    if (line->help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (line->version) {
        std::fputs(versionText(programVersion()).c_str(), stdout);
        return 0;
    }

    std::vector<std::string> notices;
    std::string why;
    std::unique_ptr<JournalFile> journal = JournalFile::take(".", why);
    std::optional<UnfinishedGame> unfinished;
    if (!journal) {
        notices.push_back("this game was not kept as it went: " + why + ".");
    } else if (!chooseGame(*journal, line->journal, unfinished, notices)) {
        sayAll(notices);
        return 1;
    }
    // Said now, on the shell's screen, where they stay above the game's.
    sayAll(notices);
    notices.clear();

    RealTerminal terminal;
    SystemClock clock;
    SystemCalendar calendar;
    RecordFolder files(".");
    PrintFile printer("JOBLIST.TXT");
    const std::uint32_t seed = line->seed ? *line->seed : clockSeed(clock);
    ClockRandom random(seed);
    const Platform live{terminal, clock, random, calendar, files, printer};
    // A resize or a resume during a wait is repainted at once.
    clock.onInterrupted = [&] { terminal.serviceSignals(); };

    // Without a journal of its own the game plays on as it is.
    std::optional<Game> plain;
    std::optional<JournaledGame> kept;
    if (!journal)
        plain.emplace(live);
    else if (unfinished)
        kept.emplace(live, *journal, *unfinished);
    else
        kept.emplace(live, *journal, seed);
    Game& game = kept ? kept->game() : *plain;

    try {
        if (kept)
            kept->run();
        else
            runGame(game);
    } catch (const InputClosed&) {
        terminal.finish(game.screen, false);
        say(inputEndedNotice(files.saved()));
        if (journal && kept->journal().answered()) {
            notices.push_back("the game is kept in " + journal->name() +
                              "; 'trudgemere --resume' carries it on.");
        } else if (journal) {
            (void)journal->remove();  // nothing was answered: nothing to keep
        }
        sayAll(notices);
        return 1;
    } catch (const JournalMismatch& mismatch) {
        terminal.finish(game.screen, false);
        setAside(*journal, std::string("it does not fit the game: ") + mismatch.what(), notices);
        sayAll(notices);
        return 1;
    } catch (const std::exception& error) {
        terminal.finish(game.screen, false);
        say(error.what());
        sayAll(notices);
        return 1;
    }
    // The closing screen stays on the shell's screen after the program.
    terminal.finish(game.screen, true);
    if (journal) {
        if (kept && !kept->journal().sinkFailure().empty()) {
            notices.push_back(journal->name() + " could not be written as the game went: " +
                              kept->journal().sinkFailure() + ".");
        }
        const Outcome removed = journal->remove();
        if (!removed)
            notices.push_back(journal->name() + " could not be removed: " + removed.reason());
    }
    sayAll(notices);
    return 0;
}
