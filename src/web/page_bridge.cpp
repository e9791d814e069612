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

EM_JS(void, js_speak, (const char* text, int textLength, const char* typed, int typedLength), {
    Module.page.speak(UTF8ToString(text, textLength), UTF8ToString(typed, typedLength));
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

// The journal's text as UTF-8 (the page keeps it as ASCII) in a malloc'd
// buffer of `*length` bytes, or 0 with `*length` set to -1 when there is no
// journal and to -2 when the storage failed.
EM_JS(char*, js_load_journal, (int* length), {
    const text = Module.page.journal.load();
    if (text === undefined || text === null) {
        HEAP32[length >> 2] = text === null ? -1 : -2;
        return 0;
    }
    const size = lengthBytesUTF8(text);
    const buffer = _malloc(size + 1);
    stringToUTF8(text, buffer, size + 1);
    HEAP32[length >> 2] = size;
    return buffer;
});

// The page's answers to the journal's changes: 0 when done, else a malloc'd reason.
EM_JS(char*, js_append_journal, (const char* line, int length), {
    const failure = Module.page.journal.append(UTF8ToString(line, length));
    return failure ? allocateUTF8(failure) : 0;
});

EM_JS(char*, js_keep_journal_start, (int length), {
    const failure = Module.page.journal.keepStart(length);
    return failure ? allocateUTF8(failure) : 0;
});

EM_JS(char*, js_remove_journal, (), {
    const failure = Module.page.journal.remove();
    return failure ? allocateUTF8(failure) : 0;
});

// The dated name the journal was moved to, with `*moved` set to 1, or the
// reason it was not, with `*moved` set to 0; malloc'd.
EM_JS(char*, js_set_journal_aside, (int* moved), {
    const aside = Module.page.journal.setAside();
    HEAP32[moved >> 2] = aside.name ? 1 : 0;
    return allocateUTF8(aside.name || aside.failure);
});

EM_JS(int, js_holds_game, (), { return Module.page.holdsGame() ? 1 : 0; });

EM_ASYNC_JS(int, js_offer_resume, (const char* description), {
    return await Module.page.offerResume(UTF8ToString(description)) ? 1 : 0;
});

EM_JS(void, js_tell, (const char* line, int length), {
    Module.page.tell(UTF8ToString(line, length));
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

void speak(std::string_view text, std::string_view typed) {
    js_speak(text.data(), static_cast<int>(text.size()), typed.data(),
             static_cast<int>(typed.size()));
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

Result<std::optional<std::string>> loadJournal() {
    int length = 0;
    char* buffer = js_load_journal(&length);
    if (buffer == nullptr) {
        if (length == -2) return Failure{"the browser's storage cannot be read"};
        return std::nullopt;
    }
    std::string text(buffer, static_cast<std::size_t>(length));
    std::free(buffer);
    return text;
}

Outcome appendJournal(std::string_view line) {
    return takeReason(js_append_journal(line.data(), static_cast<int>(line.size())));
}

Outcome keepJournalStart(std::size_t bytes) {
    return takeReason(js_keep_journal_start(static_cast<int>(bytes)));
}

Result<std::string> setJournalAside() {
    int moved = 0;
    char* answer = js_set_journal_aside(&moved);
    std::string text(answer);
    std::free(answer);
    if (!moved) return Failure{text.empty() ? "the browser refused it" : text};
    return text;
}

Outcome removeJournal() {
    return takeReason(js_remove_journal());
}

bool holdsGame() {
    return js_holds_game() != 0;
}

bool offerResume(std::string_view description) {
    return js_offer_resume(std::string(description).c_str()) != 0;
}

void tell(std::string_view line) {
    js_tell(line.data(), static_cast<int>(line.size()));
}

void gameOver() {
    js_game_over();
}

}  // namespace trudgemere::page
