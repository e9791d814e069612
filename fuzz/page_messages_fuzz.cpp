// The server's parser of the page's messages on any frame: a message it takes
// is written back as exactly the frame it came from, its views lie inside the
// frame, and a binary frame is always refused.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "messages.h"

using namespace trudgemere::server;

namespace {

bool inside(std::string_view part, std::string_view frame) {
    return part.data() >= frame.data() && part.data() + part.size() <= frame.data() + frame.size();
}

// The frame a page would send for `message`; "" for a refusal.
std::string written(const PageMessage& message, std::string_view frame) {
    if (const auto* make = std::get_if<MakeRoom>(&message)) {
        if (make->players < 1 || make->players > 6) std::abort();
        return "make " + std::to_string(make->players);
    }
    if (const auto* join = std::get_if<JoinRoom>(&message)) {
        if (!inside(join->token, frame) || join->token.size() != 48) std::abort();
        return "join " + std::string(join->token);
    }
    if (const auto* keys = std::get_if<TypedKeys>(&message)) {
        if (!inside(keys->bytes, frame) || keys->bytes.empty() || keys->bytes.size() > maxKeyBytes)
            std::abort();
        return "keys " + std::string(keys->bytes);
    }
    if (std::holds_alternative<Ping>(message)) return "ping";
    if (std::get<Refused>(message).reason.empty()) std::abort();
    return "";
}

}  // namespace

// The first byte says whether the frame is text; the rest is the frame.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool text = (data[0] & 1) != 0;
    const std::string_view frame(reinterpret_cast<const char*>(data + 1), size - 1);
    const PageMessage message = parsePageMessage(text, frame);
    if (!text && !std::holds_alternative<Refused>(message)) std::abort();
    if (frame.size() > maxMessage && !std::holds_alternative<Refused>(message)) std::abort();
    const std::string again = written(message, frame);
    if (!std::holds_alternative<Refused>(message) && again != frame) std::abort();
    return 0;
}
