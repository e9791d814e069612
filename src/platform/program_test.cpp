// The real program with files and pipes in place of a terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace trudgemere {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        char folderTemplate[] = "/tmp/trudgemere-program-XXXXXX";
        ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
        folder_ = folderTemplate;
    }
    void TearDown() override {
        if (!folder_.empty()) fs::remove_all(folder_);
    }
    // Runs the game in the folder with the given input redirection; the exit
    // status (or -1 when it did not end by itself within the time-out).
    int run(const std::string& input) {
        const std::string command = "cd '" + folder_.string() + "' && timeout -s KILL 20 '" +
                                    TRUDGEMERE_BINARY + "' " + input + " > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) == 137) return -1;
        return WEXITSTATUS(status);
    }

    fs::path folder_;
};

TEST_F(Program, InputThatEndsEndsTheGameAtOnceSavingNothing) {
    std::ofstream(folder_ / "keys.txt") << "2\nAnn\nBob";  // the last line without its LF
    for (const char* input : {"< /dev/null", "<&-", "< keys.txt"}) {
        EXPECT_EQ(run(input), 1) << input;
        EXPECT_EQ(readFile(folder_ / "err.txt"),
                  "trudgemere: the input ended before the game did; nothing was saved.\n")
            << input;
        const std::string out = readFile(folder_ / "out.txt");
        EXPECT_NE(out.find("How many players (1-6):"), std::string::npos) << input;
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << "escape sequences in the transcript";
        EXPECT_EQ(out.back(), '\n');
        EXPECT_FALSE(fs::exists(folder_ / "TR.TXT"));
        EXPECT_FALSE(fs::exists(folder_ / "TR3.TXT"));
    }
    const std::string out = readFile(folder_ / "out.txt");
    EXPECT_NE(out.find("that is):Ann\n"), std::string::npos) << out;
    EXPECT_NE(out.find("game):Bob\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace trudgemere
