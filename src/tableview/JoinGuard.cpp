/*
 * Counts wrong codes per address and turns the count into a time until which WaitFor holds that
 * address back; Failed and WaitFor must be given times from the same clock.
 */
#include "tableview/JoinGuard.h"

#include <algorithm>
#include <cmath>

namespace kavrin::tableview {

double JoinGuard::WaitFor(uint32_t peer, double now) const {
    auto it = _entries.find(peer);
    if (it == _entries.end()) return 0;
    return std::max(0.0, it->second.until - now);
}

void JoinGuard::Failed(uint32_t peer, double now) {
    if (_entries.size() >= kMaxAddresses && !_entries.count(peer)) {
        // Forget the address that missed longest ago.
        auto oldest = std::min_element(_entries.begin(), _entries.end(),
                                       [](const auto& a, const auto& b) { return a.second.last < b.second.last; });
        _entries.erase(oldest);
    }
    Entry& e = _entries[peer];
    ++e.failures;
    e.last = now;
    // The fifth miss waits 1 s, the sixth 2 s, the tenth 32 s, and from the eleventh on (64) it is
    // 60 s.
    if (e.failures >= kFreeTries) e.until = now + std::min(kMaxWait, std::pow(2.0, e.failures - kFreeTries));
}

void JoinGuard::Succeeded(uint32_t peer) { _entries.erase(peer); }

int JoinGuard::failures(uint32_t peer) const {
    auto it = _entries.find(peer);
    return it == _entries.end() ? 0 : it->second.failures;
}

}  // namespace kavrin::tableview
