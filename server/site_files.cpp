/*
 * Turns request targets into paths of files under one canonical folder, and picks a Content-Type
 * from the ending of a path. The constructor sets root_ once. resolve() checks the target's text
 * before it asks the file system, so a name with a part that is not plain is refused without a
 * lookup. holds() asks only whether a path lies in the folder, and needs nothing to exist there.
 * While root_ is empty, resolve() gives nullopt and holds() gives false.
 */
#include "site_files.h"

#include <filesystem>
#include <system_error>

namespace trudgemere::server {

namespace fs = std::filesystem;

namespace {

bool plainPart(std::string_view part) {
    if (part.empty() || part.front() == '.') return false;
    for (const char c : part) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!plain) return false;
    }
    return true;
}

}  // namespace

SiteFiles::SiteFiles(std::string folder) {
    std::error_code error;
    const fs::path root = fs::canonical(folder, error);
    if (!error && fs::is_directory(root, error)) root_ = root.string();
}

std::optional<std::string> SiteFiles::resolve(std::string_view target) const {
    if (root_.empty() || target.empty() || target.front() != '/') return std::nullopt;
    // Without a '?' find() gives npos, and the whole target is kept.
    target = target.substr(0, target.find('?'));
    std::string relative(target.substr(1));
    if (relative.empty() || relative.back() == '/') relative += "index.html";
    // Every part plain: no "..", no percent escapes, no hidden files.
    std::string_view rest = relative;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        if (!plainPart(rest.substr(0, slash))) return std::nullopt;
        // "//etc/passwd" leaves "/etc/passwd" here, whose first part is empty and so refused.
        rest = slash == rest.npos ? std::string_view() : rest.substr(slash + 1);
    }
    std::error_code error;
    const fs::path file = fs::canonical(fs::path(root_) / relative, error);
    if (error) return std::nullopt;
    // A link inside the site may not lead outside it.
    const std::string found = file.string();
    // The size test keeps the index below in range. The '/' test tells siblings apart: with root
    // "/srv/site", "/srv/site-data/x" matches all 9 characters but has '-' at index 9.
    if (found.size() <= root_.size() || found.compare(0, root_.size(), root_) != 0 ||
        found[root_.size()] != '/') {
        return std::nullopt;
    }
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    return found;
}

bool SiteFiles::holds(const std::string& path) const {
    if (root_.empty()) return false;
    std::error_code error;
    // Resolves the part of the path that exists and only normalizes the rest, so a folder not yet
    // made can be judged.
    const std::string found = fs::weakly_canonical(fs::absolute(path), error).string();
    if (error) return false;
    return found.compare(0, root_.size(), root_) == 0 &&
           (found.size() == root_.size() || found[root_.size()] == '/');
}

std::string_view contentTypeOf(std::string_view path) {
    const auto ends = [&](std::string_view ending) {
        return path.size() >= ending.size() && path.substr(path.size() - ending.size()) == ending;
    };
    if (ends(".html")) return "text/html; charset=utf-8";
    if (ends(".js") || ends(".mjs")) return "text/javascript; charset=utf-8";
    if (ends(".css")) return "text/css; charset=utf-8";
    if (ends(".wasm")) return "application/wasm";
    if (ends(".json") || ends(".webmanifest")) return "application/json";
    if (ends(".svg")) return "image/svg+xml";
    if (ends(".png")) return "image/png";
    if (ends(".ico")) return "image/x-icon";
    if (ends(".txt")) return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

}  // namespace trudgemere::server
