#pragma once
// Where a line of text may be cut. Text breaks at spaces (a no-break space
// holds its neighbours together); a word wider than its line (Chinese has no
// spaces) is cut between characters, and these rules move such a cut so that
// a closing mark (。，！」…) never starts a line, an opening one (「“（) never
// ends one, and the last line never holds one character alone. The app's text
// layout and the printed deck both cut here, so a text breaks alike on the
// screen and on the card.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The code points of a UTF-8 text; a broken sequence reads as U+FFFD.
std::vector<uint32_t> CodePoints(const std::string& s);

// `cut` is the byte offset of a code-point boundary inside `word`, where the
// part before it fills a line; the result is the boundary to cut at (never 0,
// never past `cut`).
size_t LineCut(const std::string& word, size_t cut);

}  // namespace engine
