#pragma once
// Slows down guessing of the join code: after five wrong codes from one
// address, that address waits before its next try is even looked at, twice
// as long after each further miss (up to a minute).
#include <cstddef>
#include <cstdint>
#include <map>

namespace kavrin::tableview {

class JoinGuard {
public:
    static constexpr int kFreeTries = 5;
    static constexpr double kMaxWait = 60;
    static constexpr size_t kMaxAddresses = 1024;  // memory stays bounded under a flood

    // Seconds `peer` must still wait at `now`; 0 when it may try.
    double WaitFor(uint32_t peer, double now) const;
    void Failed(uint32_t peer, double now);
    void Succeeded(uint32_t peer);
    int failures(uint32_t peer) const;

private:
    struct Entry {
        int failures = 0;
        double until = 0;
        double last = 0;
    };
    std::map<uint32_t, Entry> _entries;
};

}  // namespace kavrin::tableview
