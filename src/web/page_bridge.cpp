#include "web/page_bridge.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Each JavaScript function below reads or fills the wasm memory directly; a
// result of several bytes comes back in a buffer from malloc that the C++ side
// frees. The page's own half of each call is in web/page.js.

// The JavaScript bodies are JavaScript, not C++: clang-format would break
// their operators apart (=== into == =).
// clang-format off
EM_JS(void, js_write, (const char* bytes, int length), {
    Module.page.write(HEAPU8.slice(bytes, bytes + length));
});

EM_ASYNC_JS(int, js_wait_for_keys, (int timeout), {
    return await Module.page.waitForKeys(timeout);
});

// Moves the queued key bytes (at most `capacity`) into `buffer`; returns how many.
EM_JS(int, js_take_keys, (char* buffer, int capacity), {
    const bytes = Module.page.takeKeys(capacity);
    HEAPU8.set(bytes, buffer);
    return bytes.length;
});

EM_JS(double, js_seconds_since_midnight, (), {
    const now = new Date();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() +
           now.getMilliseconds() / 1000;
});

EM_JS(double, js_monotonic, (), { return performance.now(); });

EM_JS(int, js_year, (), { return new Date().getFullYear(); });

// Returns a malloc'd buffer of `*length` bytes, or 0 with `*length` set to -1
// when there is no such record and to -2 when the storage failed.
EM_JS(char*, js_load, (const char* name, int* length), {
    const bytes = Module.page.loadRecord(UTF8ToString(name));
    if (bytes === undefined) {
        HEAP32[length >> 2] = -2;
        return 0;
    }
    if (bytes === null) {
        HEAP32[length >> 2] = -1;
        return 0;
    }
    const buffer = _malloc(Math.max(bytes.length, 1));
    HEAPU8.set(bytes, buffer);
    HEAP32[length >> 2] = bytes.length;
    return buffer;
});

// The page's answer to a store or a download: 0 on success, a malloc'd reason.
EM_JS(char*, js_store, (const char* name, const char* bytes, int length), {
    const failure = Module.page.storeRecord(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
    return failure ? allocateUTF8(failure) : 0;
});

EM_JS(char*, js_download, (const char* name, const char* bytes, int length), {
    const failure = Module.page.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
    return failure ? allocateUTF8(failure) : 0;
});

EM_JS(void, js_game_over, (), { Module.page.gameOver(); });
// clang-format on

trudgemere::Outcome takeReason(char* reason) {
    if (reason == nullptr) return {};
    std::string text(reason);
    std::free(reason);
    return trudgemere::Failure{text.empty() ? "the browser refused it" : text};
}

}  // namespace

namespace trudgemere::page {

void writeToTerminal(std::string_view bytes) {
    if (!bytes.empty()) js_write(bytes.data(), static_cast<int>(bytes.size()));
}

std::string waitForKeys(int timeoutMilliseconds) {
    // Nothing can join the queue between the two calls: the page runs only
    // while the game waits.
    std::string keys(static_cast<std::size_t>(std::max(js_wait_for_keys(timeoutMilliseconds), 0)),
                     '\0');
    keys.resize(static_cast<std::size_t>(js_take_keys(keys.data(), static_cast<int>(keys.size()))));
    return keys;
}

void sleepMilliseconds(double milliseconds) {
    // Rounded up, so that a wait never ends before its time and comes back for
    // a sliver of nothing.
    emscripten_sleep(static_cast<unsigned>(std::ceil(std::fmax(milliseconds, 0))));
}

double secondsSinceMidnight() {
    return js_seconds_since_midnight();
}

double monotonicMilliseconds() {
    return js_monotonic();
}

int currentYear() {
    return js_year();
}

Result<std::optional<std::string>> loadRecord(std::string_view name) {
    int length = 0;
    char* buffer = js_load(std::string(name).c_str(), &length);
    if (buffer == nullptr) {
        if (length == -2) return Failure{"the browser's storage cannot be read"};
        return std::nullopt;
    }
    std::string bytes(buffer, static_cast<std::size_t>(length));
    std::free(buffer);
    return bytes;
}

Outcome storeRecord(std::string_view name, std::string_view bytes) {
    return takeReason(
        js_store(std::string(name).c_str(), bytes.data(), static_cast<int>(bytes.size())));
}

Outcome offerDownload(std::string_view fileName, std::string_view bytes) {
    return takeReason(
        js_download(std::string(fileName).c_str(), bytes.data(), static_cast<int>(bytes.size())));
}

void gameOver() {
    js_game_over();
}

}  // namespace trudgemere::page
