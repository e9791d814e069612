// The lab's messages on standard error: one line each, "trudgemere-lab: "
// and what happened, within 80 columns however long the names in it are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trudgemere::lab {

inline constexpr std::size_t lineColumns = 80;
inline constexpr std::string_view messagePrefix = "trudgemere-lab: ";
// The room a message has after the prefix.
inline constexpr std::size_t messageColumns = lineColumns - messagePrefix.size();

// Characters, not bytes: UTF-8 continuation bytes take no column.
std::size_t columnsOf(std::string_view text);

// `text` in single quotes, taking at most `room` columns (never fewer than
// 12): control characters are shown as '?', so a name cannot move the
// cursor, and a long name gives up its middle to "...".
std::string quoted(std::string_view text, std::size_t room);

// before + quoted(name) + after, in at most `room` columns.
std::string naming(std::string_view before, std::string_view name, std::string_view after,
                   std::size_t room = messageColumns);

// The whole line, newline included; a text too long for it is cut short
// with "...".
std::string messageLine(std::string_view text);

}  // namespace trudgemere::lab
