// The game's card lists: split at every comma, entries as written.
#include <gtest/gtest.h>

#include "game/GameText.h"

namespace {

TEST(GameText, CardListsSplitAtEveryCommaAndKeepTheirEntriesAsWritten) {
    struct Case { const char* cards; std::vector<std::string> entries; };
    const Case cases[] = {
        {"", {}},
        {"26", {"26"}},
        {"21,22", {"21", "22"}},
        {"A,,C", {"A", "", "C"}},
        {" 4, B12,", {" 4", " B12", ""}},  // never trimmed
    };
    for (const Case& c : cases) EXPECT_EQ(kavrin::SplitCards(c.cards), c.entries) << '"' << c.cards << '"';
}

}  // namespace
