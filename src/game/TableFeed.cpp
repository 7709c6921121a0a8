/*
 * Holds the one installed feed as a plain pointer, cleared when that feed is destroyed.
 */
#include "game/TableFeed.h"

namespace kavrin {

namespace {
TableFeed* g_feed = nullptr;
}

TableFeed::~TableFeed() {
    if (g_feed == this) g_feed = nullptr;
}

TableFeed* TableFeed::Installed() { return g_feed; }
void TableFeed::Install(TableFeed* feed) { g_feed = feed; }

}  // namespace kavrin
