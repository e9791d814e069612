// Small helpers for tests that drive real programs: quoting for the shell,
// running a command for its output, reading a whole file.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace trudgemere::testing {

// The text in single quotes, safe as one shell word.
inline std::string quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a shell command and returns what it wrote on standard output.
inline std::string run(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, count);
        ::pclose(pipe);
    }
    return output;
}

// The bytes of a file; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// libfaketime's library, which fakes the clock of the program it is loaded
// into (Debian's package libfaketime); "" when it is not installed. With
// FAKETIME_TIMESTAMP_FILE and FAKETIME_NO_CACHE=1 the program reads its clock
// from that file each time it looks: "@2026-01-01 10:00:00" runs from ten in
// the morning (far from midnight, whenever the test runs), and " x50" after it
// makes the clock and every sleep fifty times faster.
inline std::string fakeTimeLibrary() {
    std::string path = run("dpkg -L libfaketime | grep '/libfaketime.so.1$' | head -n 1");
    while (!path.empty() && path.back() == '\n') path.pop_back();
    return !path.empty() && std::filesystem::exists(path) ? path : "";
}

// The environment words that put a program on the clock of `timestampFile`.
inline std::string fakeTimeEnvironment(const std::string& library,
                                       const std::filesystem::path& timestampFile) {
    // A program built with AddressSanitizer wants its runtime loaded first; the
    // clock library ahead of it is harmless, so the check is turned off.
    return "LD_PRELOAD=" + quote(library) +
           " FAKETIME_TIMESTAMP_FILE=" + quote(timestampFile.string()) +
           " FAKETIME_NO_CACHE=1 ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:verify_asan_link_order=0\"";
}

}  // namespace trudgemere::testing
