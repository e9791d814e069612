// A file the lab writes after its run, named on the command line. The path is
// looked at before the run, so that one that cannot be written is found at
// once, and it is written through what it names:
//   "-", or any path that leads to the file standard output (or standard
//     error) is open on, such as /dev/stdout: that descriptor;
//   a FIFO, a device or a socket, named or behind symbolic links: opened and
//     written in place, never replaced;
//   a regular file, named or behind symbolic links, or a new name: a
//     temporary file in the real file's folder, renamed over it whole at the
//     end, so the file is either the old one or the new one and every link
//     to it stays a link;
//   a link to nothing, or a folder: refused.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace trudgemere::lab {

class OutputFile {
  public:
    // Looks at `path` and prepares it for writing; error() says why when it cannot be.
    explicit OutputFile(std::string path);
    // Removes the temporary file unless commit() succeeded.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // "" while all is well, else one line naming the file and the reason.
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    // The bytes go to standard output.
    bool toStandardOutput() const { return stream_ == 1; }
    // Both write to one file (or would make one new file at the same place).
    bool sameTargetAs(const OutputFile& other) const;

    // Appends bytes; after a failure it does nothing more and error() is set.
    void write(std::string_view bytes);
    // Ends the writing: a replacement is flushed, synced and renamed over the
    // target (on failure the temporary file is removed), a file written in
    // place is closed. False when anything failed.
    bool commit();

    // Removes every temporary file still open; safe in a signal handler.
    static void removeAllTemporaries();

  private:
    void prepare();
    void prepareReplacement(const std::string& target, const struct ::stat* existing);
    void openInPlace();
    void fail(const char* what, int errorNumber);
    void failBecause(const std::string& reason);
    void discard();

    std::string path_;
    std::string target_;     // the path the replacement is renamed to
    std::string temporary_;  // the replacement while it is written
    int fd_ = -1;            // the replacement, or the file written in place
    int stream_ = -1;        // 1 or 2 when the bytes go to a standard descriptor
    int slot_ = -1;
    // What the path leads to: the file's identity, or the new file's place.
    bool exists_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::string newPlace_;
    std::string error_;
};

}  // namespace trudgemere::lab
