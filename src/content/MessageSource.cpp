/*
 * Holds one process-wide lookup function, which SetMessageSource replaces and LookUpMessage calls.
 */
#include "MessageSource.h"

namespace kavrin {

namespace {

MessageSource& Source() {
    static MessageSource source;
    return source;
}

}  // namespace

void SetMessageSource(MessageSource source) { Source() = std::move(source); }

std::optional<std::string> LookUpMessage(const std::string& key) {
    const MessageSource& source = Source();
    // Calling an empty std::function would throw, so this test comes first.
    if (!source) return std::nullopt;
    return source(key);
}

}  // namespace kavrin
