// Typed line input on the screen model: the prompt, the echo, the editing keys,
// and the rules that turn a typed line into a text or a number answer.
#pragma once

#include <string>
#include <string_view>

#include "model/game.h"

namespace trudgemere {

inline constexpr std::size_t maxLineLength = 255;

// Writes the prompt (and "? " when asked) at the cursor, unmeasured, then reads
// one line: characters echo at the cursor in the current colour, Backspace and
// Left remove the last one, Esc removes all, at most 255 are kept, Enter ends
// the line and moves to the next row. Returns the line as typed.
std::string readLine(Game& game, std::string_view prompt, bool questionMark);

// The text answer of a typed line: leading blanks skipped; a leading double
// quote takes the text up to the next one; otherwise up to the first comma.
std::string textAnswer(std::string_view line);
// The number answer of a typed line: the longest beginning (after blanks) that
// reads as a number, &H/&O/&B whole numbers included; 0 when there is none.
float numberAnswer(std::string_view line);

std::string inputText(Game& game, std::string_view prompt, bool questionMark);
float inputNumber(Game& game, std::string_view prompt, bool questionMark);

}  // namespace trudgemere
