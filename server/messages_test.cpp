// The parser of the page's messages: each frame a page might send, and what it
// is taken as.
#include "messages.h"

#include <gtest/gtest.h>

#include <string>

namespace trudgemere::server {
namespace {

// A parsed message as one line of text, so that the table can say it.
std::string described(const PageMessage& message) {
    // std::visit needs an overload for each kind in PageMessage, so a kind added there does not
    // compile until it is described here. The brackets around keys make leading spaces show in a
    // failure.
    struct Describe {
        std::string operator()(const Refused& refused) const {
            return "refused: " + std::string(refused.reason);
        }
        std::string operator()(const Ping&) const { return "ping"; }
        std::string operator()(const MakeRoom& make) const {
            return "make " + std::to_string(make.players);
        }
        std::string operator()(const JoinRoom& join) const {
            return "join " + std::string(join.token);
        }
        std::string operator()(const TypedKeys& keys) const {
            return "keys [" + std::string(keys.bytes) + "]";
        }
    };
    return std::visit(Describe{}, message);
}

// Each row is a text frame and what described makes of it. "make" alone has no space to split at
// and so is not known, while "make  2" leaves " 2", two characters, and fails as a player count.
// The escape-key row gives its length, 9, because a plain literal would end at the zero byte.
TEST(PageMessages, AreTakenOrRefusedAsTheProtocolSays) {
    // Exactly 48 digits, so that the rows can cut one off (47) or add one (49) to miss the length
    // on either side.
    const std::string token(48, 'a');
    const std::string hexToken = "0123456789abcdef0123456789abcdef0123456789abcdef";
    const struct {
        std::string frame;
        std::string taken;
    } cases[] = {
        {"ping", "ping"},
        {"ping ", "refused: a message that is not known"},
        {"PING", "refused: a message that is not known"},
        {"", "refused: a message that is not known"},
        {"make 1", "make 1"},
        {"make 6", "make 6"},
        {"make 0", "refused: a room for other than 1 to 6 players"},
        {"make 7", "refused: a room for other than 1 to 6 players"},
        {"make 12", "refused: a room for other than 1 to 6 players"},
        {"make  2", "refused: a room for other than 1 to 6 players"},
        {"make", "refused: a message that is not known"},
        {"join " + hexToken, "join " + hexToken},
        {"join " + token.substr(1), "refused: a join without a token"},
        {"join " + token + "a", "refused: a join without a token"},
        {"join " + std::string(48, 'A'), "refused: a join without a token"},
        {"join " + token + " ", "refused: a join without a token"},
        {"join", "refused: a message that is not known"},
        // Keys are the bytes after the one space, spaces and all.
        {"keys a", "keys [a]"},
        {"keys  two words\r", "keys [ two words\r]"},
        {std::string("keys \x1b[D\0", 9), "keys [" + std::string("\x1b[D\0", 4) + "]"},
        {"keys ", "refused: keys without a key"},
        {"keys", "refused: a message that is not known"},
        {"keysa", "refused: a message that is not known"},
        {"hello world", "refused: a message that is not known"},
    };
    for (const auto& [frame, taken] : cases) {
        EXPECT_EQ(described(parsePageMessage(true, frame)), taken) << frame;
    }
}

// These checks come before the frame's words are looked at, so even a good "ping" is refused when
// it is binary.
TEST(PageMessages, ABinaryOrOversizedFrameIsRefusedWhateverItHolds) {
    EXPECT_EQ(described(parsePageMessage(false, "ping")), "refused: a binary frame");
    // 5 bytes of "keys " and 128 of keys make 133, which is maxMessage itself and still allowed;
    // one more byte, below, is refused.
    EXPECT_EQ(described(parsePageMessage(true, "keys " + std::string(maxKeyBytes, 'x'))),
              "keys [" + std::string(maxKeyBytes, 'x') + "]");
    EXPECT_EQ(described(parsePageMessage(true, "keys " + std::string(maxKeyBytes + 1, 'x'))),
              "refused: a message over the size allowed");
    // 4 + 133 bytes is too long. The reason shows that size is judged before the verb, since a
    // shorter "ping " is refused as not known.
    EXPECT_EQ(described(parsePageMessage(true, "ping" + std::string(maxMessage, ' '))),
              "refused: a message over the size allowed");
}

}  // namespace
}  // namespace trudgemere::server
