// A file the lab writes whole or not at all: opened as a temporary file in
// the target's folder before the run (so a path that cannot be written is
// found at once), written after it, then renamed over the target.
#pragma once

#include <string>
#include <string_view>

namespace trudgemere::lab {

class OutputFile {
  public:
    // Creates the temporary file beside `path`; error() says why when it could not.
    explicit OutputFile(std::string path);
    // Removes the temporary file unless commit() succeeded.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // "" while all is well, else one line naming the file and the reason.
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    // Appends bytes; after a failure it does nothing more and error() is set.
    void write(std::string_view bytes);
    // Flushes, syncs and renames the temporary file over the target; on any
    // failure the temporary file is removed and false returned.
    bool commit();

    // Removes every temporary file still open; safe in a signal handler.
    static void removeAllTemporaries();

  private:
    void fail(const char* what, int errorNumber);
    void discard();

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    int slot_ = -1;
    std::string error_;
};

}  // namespace trudgemere::lab
