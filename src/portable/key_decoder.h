// Turns the bytes a terminal keyboard sends into key presses: UTF-8 characters
// become code page 437 characters, a byte that is not UTF-8 is a code page 437
// character itself (the rule of lines from a pipe, portable/line_keys.h), and
// the few editing keys the line editor knows are recognised. Pure: it is fed
// bytes and asked for keys, and any split of the input across reads gives the
// same keys but for one: ESC and a printable character in one read are that
// key typed with Alt, while an ESC that ends a read, with the character
// beginning the next, is the Esc key and then that character.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "model/platform.h"

namespace trudgemere {

class KeyDecoder {
  public:
    // How long a lone ESC waits for the rest of a sequence before it counts as
    // the Esc key.
    static constexpr int escapeWaitMilliseconds = 50;

    // Takes the next bytes from the keyboard; every key they complete is queued.
    // Enter is CR or LF (CR LF counts once), Backspace 0x7F or 0x08, Left
    // ESC [ D or ESC O D; ESC before any other byte is Esc; Tab is a character;
    // the keypad in application mode (ESC O p..y, ESC O j..o, ESC O M) gives its
    // digits, operators and Enter; ESC and a printable ASCII character in one
    // read (a key typed with Alt) give no key at all; other control bytes,
    // unknown escape sequences and characters that code page 437 cannot hold
    // are dropped whole; a letter it lacks is typed as the letters that stand
    // for it (cp437Spelling: Ł as L, œ as o and e).
    // A byte that is not part of valid UTF-8 is taken as the code page 437
    // character it is.
    void feed(std::string_view bytes);
    // True while the bytes held so far may still be the start of a longer key
    // (an ESC, an unfinished sequence or UTF-8 character).
    bool waitingForMore() const { return !pending_.empty(); }
    // Nothing more came in time: a lone ESC becomes Esc, an unfinished escape
    // sequence is dropped, and the bytes of an unfinished UTF-8 character are
    // each taken as code page 437.
    void timeOut();
    // The oldest queued key, removed from the queue.
    std::optional<Key> nextKey();

  private:
    // Decodes one key from the front of `pending_`. Returns the bytes used, or
    // 0 when the bytes so far are an unfinished key.
    std::size_t decodeOne();
    std::size_t decodeEscape();
    std::size_t decodeUtf8();
    void push(Key key);
    // A code page 437 character typed, if the line editor may take it.
    void pushTyped(unsigned char byte);

    std::string pending_;
    std::deque<Key> keys_;
    bool afterCarriageReturn_ = false;
    bool inRunawaySequence_ = false;  // dropping the rest of an over-long sequence
    // How many bytes at the front of pending_ came before the read being decoded.
    std::size_t fromEarlierReads_ = 0;
};

}  // namespace trudgemere
