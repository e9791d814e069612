// A tmux session of its own, driven from a test: keys in, the pane's text out.
// Every tmux call runs under a time-out and outside any tmux the tests run in.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "testing/shell_support.h"

namespace trudgemere::testing {

class TmuxPane {
  public:
    // The server's socket file and the session's name; set before any call.
    std::string socketPath;
    std::string session;

    std::string tmux(const std::string& arguments) const {
        return run("env -u TMUX timeout 10 tmux -S " + quote(socketPath) + " " + arguments);
    }
    // The pane's text, one string per row; with `colours`, with its SGR codes.
    std::vector<std::string> pane(bool colours = false) const {
        return linesOf(
            tmux(std::string("capture-pane -p ") + (colours ? "-e " : "") + "-t " + session));
    }
    std::string row(int number) const {
        const auto rows = pane();
        return number <= static_cast<int>(rows.size()) ? rows[number - 1] : "";
    }
    std::string paneText() const {
        std::string text;
        for (const auto& line : pane()) text += line + "\n";
        return text;
    }
    std::string display(const std::string& format) const {
        std::string out = tmux("display -p -t " + session + " " + quote(format));
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
    void type(const std::string& text) const {
        tmux("send-keys -t " + session + " -l " + quote(text));
    }
    void press(const std::string& keys) const { tmux("send-keys -t " + session + " " + keys); }

    // Polls until the condition holds; false after the time-out.
    static bool waitUntil(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return condition();
    }
    bool waitForText(const std::string& text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
        return waitUntil([&] { return paneText().find(text) != std::string::npos; }, timeout);
    }
    bool waitForRow(int number, const std::string& text) const {
        return waitUntil([&] { return row(number) == text; });
    }
};

}  // namespace trudgemere::testing
