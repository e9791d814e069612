#include "platform/print_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace trudgemere {
namespace {

namespace fs = std::filesystem;

// What a print gave back, in words: "done", or the reason it failed.
std::string said(const Outcome& outcome) {
    return outcome ? "done" : outcome.reason();
}

// A fresh folder of its own under the system's temporary folder, removed afterwards.
struct TemporaryFolder {
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "print-file-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error(std::strerror(errno));
        path = pattern;
    }
    ~TemporaryFolder() { fs::remove_all(path); }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(path))
            found.push_back(entry.path().filename());
        return found;
    }
    fs::path path;
};

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PrintFile, WritesTheListingAndReplacesItEachTime) {
    TemporaryFolder folder;
    const fs::path file = folder.path / "JOBLIST.TXT";
    PrintFile printer(file.string());
    const std::string listing = "Church = C   25 %\r\nDeacon( 20) \x9C\r\n";
    EXPECT_EQ(said(printer.print(listing)), "done");
    EXPECT_EQ(contentsOf(file), listing);
    // A shorter listing replaces the old one whole, keeping its permissions.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(said(printer.print("Shop\r\n")), "done");
    EXPECT_EQ(contentsOf(file), "Shop\r\n");
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"JOBLIST.TXT"});
}

TEST(PrintFile, ASymlinkIsReplacedAndItsTargetLeftAlone) {
    TemporaryFolder folder;
    const fs::path target = folder.path / "elsewhere.txt";
    std::ofstream(target) << "keep";
    fs::create_symlink(target, folder.path / "JOBLIST.TXT");
    EXPECT_EQ(said(PrintFile((folder.path / "JOBLIST.TXT").string()).print("new\r\n")), "done");
    EXPECT_EQ(contentsOf(target), "keep");
    EXPECT_FALSE(fs::is_symlink(folder.path / "JOBLIST.TXT"));
    EXPECT_EQ(contentsOf(folder.path / "JOBLIST.TXT"), "new\r\n");
}

TEST(PrintFile, FailuresSayWhyAndLeaveNoTemporaryFile) {
    TemporaryFolder folder;
    // The print file's name is taken by a folder: the rename is refused.
    fs::create_directory(folder.path / "JOBLIST.TXT");
    const std::string inTheWay =
        said(PrintFile((folder.path / "JOBLIST.TXT").string()).print("x\r\n"));
    EXPECT_NE(inTheWay.find(std::strerror(EISDIR)), std::string::npos) << inTheWay;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"JOBLIST.TXT"});
    EXPECT_TRUE(fs::is_empty(folder.path / "JOBLIST.TXT"));

    // A folder that does not exist: nothing can be created.
    const std::string missing =
        said(PrintFile((folder.path / "none" / "JOBLIST.TXT").string()).print("x"));
    EXPECT_NE(missing.find(std::strerror(ENOENT)), std::string::npos) << missing;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"JOBLIST.TXT"});
}

}  // namespace
}  // namespace trudgemere
