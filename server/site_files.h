// The browser site's files as the server hands them out: a request's path is
// taken only when it names a regular file inside the site's folder, each of
// its parts plain (letters, digits, '.', '-', '_', no part beginning with a
// dot), so no path leads out of the folder, to a hidden file or through a
// symbolic link that points outside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trudgemere::server {

class SiteFiles {
  public:
    explicit SiteFiles(std::string folder);

    // The file a request's target names ("/" is index.html; a query is
    // ignored), or nullopt when it names none the site may give.
    std::optional<std::string> resolve(std::string_view target) const;

    // True when `path` is the site's folder or lies inside it, whether or not
    // it exists yet: a folder the site must not give away.
    bool holds(const std::string& path) const;

  private:
    std::string root_;  // canonical, "" when the folder is not there
};

// The Content-Type of a file, by its name's ending.
std::string_view contentTypeOf(std::string_view path);

}  // namespace trudgemere::server
