/*
 * Runs SiteFiles against a small real folder tree, and contentTypeOf() against bare names. The
 * first test builds the tree with links leading inside and outside the site, then puts a table of
 * targets through resolve() and several paths through holds(). The tree must be complete before
 * the SiteFiles is made, since the root is looked up only then.
 */
#include "site_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace trudgemere::server {
namespace {

namespace fs = std::filesystem;

TEST(SiteFiles, GiveOnlyPlainFilesInsideTheSite) {
    // The process id keeps test processes running side by side apart; remove_all() clears what an
    // earlier one with the same id left.
    const fs::path top = fs::temp_directory_path() / ("site-test-" + std::to_string(::getpid()));
    fs::remove_all(top);
    fs::create_directories(top / "site" / "fonts");
    for (const char* name : {"site/index.html", "site/page.js", "site/.secret",
                             "site/fonts/index.html", "outside.txt"}) {
        std::ofstream(top / name) << name;
    }
    fs::create_symlink(top / "outside.txt", top / "site" / "away.txt");
    // A link that stays inside is followed, and resolve() answers with the file it leads to, so
    // "/alias.js" gives "/page.js".
    fs::create_symlink(top / "site" / "page.js", top / "site" / "alias.js");
    const SiteFiles site((top / "site").string());
    // resolve() returns canonical paths, so the expected ones need a canonical start too: the
    // temporary folder may itself be reached through a link.
    const std::string root = fs::canonical(top / "site").string();

    const struct {
        const char* target;
        const char* file;  // nullptr: refused
    } cases[] = {
        {"/", "/index.html"},
        {"/index.html?v=3", "/index.html"},
        {"/page.js", "/page.js"},
        {"/fonts/", "/fonts/index.html"},
        {"/alias.js", "/page.js"},
        {"/away.txt", nullptr},
        {"/../outside.txt", nullptr},
        {"/fonts/../../outside.txt", nullptr},
        {"/%2e%2e/outside.txt", nullptr},
        {"/.secret", nullptr},
        {"/fonts", nullptr},
        {"//etc/passwd", nullptr},
        {"/missing.js", nullptr},
        {"index.html", nullptr},
        {"/page.js\\..\\x", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto found = site.resolve(c.target);
        if (c.file) {
            EXPECT_EQ(found.value_or("refused"), root + c.file) << c.target;
        } else {
            // The message is evaluated only when the check fails, so *found is read only when it
            // has a value.
            EXPECT_FALSE(found) << c.target << " gave " << *found;
        }
    }
    EXPECT_FALSE(SiteFiles((top / "none").string()).resolve("/"));
    // The rooms' folder may not be one the site gives away.
    EXPECT_TRUE(site.holds((top / "site").string()));
    EXPECT_TRUE(site.holds((top / "site" / "rooms-to-be").string()));
    // "fonts/../data" comes down to "data" in the site, which need not exist.
    EXPECT_TRUE(site.holds((top / "site" / "fonts" / ".." / "data").string()));
    EXPECT_FALSE(site.holds(top.string()));
    // Shares the site's leading characters but is its sibling.
    EXPECT_FALSE(site.holds((top / "site-data").string()));
    fs::remove_all(top);
}

TEST(SiteFiles, NameTheTypesThePageNeeds) {
    EXPECT_EQ(contentTypeOf("a/trudgemere.wasm"), "application/wasm");
    EXPECT_EQ(contentTypeOf("xterm.mjs"), "text/javascript; charset=utf-8");
    EXPECT_EQ(contentTypeOf("index.html"), "text/html; charset=utf-8");
    EXPECT_EQ(contentTypeOf("noext"), "application/octet-stream");
}

}  // namespace
}  // namespace trudgemere::server
