/*
 * Makes random join codes from the kernel's random source and compares a typed code with the
 * expected one. Typed text is first brought to capitals without spaces or hyphens, so "ab-c 2"
 * counts as "ABC2". If no random bytes can be had the new code is empty, which callers must check;
 * an empty expected code matches nothing.
 */
#include "tableview/JoinCode.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

namespace kavrin::tableview {

namespace {
// 32 symbols: a random byte modulo 32 is unbiased.
constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
// sizeof counts the closing zero, hence the minus one.
static_assert(sizeof kAlphabet - 1 == 32);
}  // namespace

std::string NewJoinCode() {
    uint8_t bytes[kJoinCodeLength];
    size_t got = 0;
    while (got < sizeof bytes) {
        // May deliver fewer bytes than asked or be interrupted by a signal, so the loop goes on
        // from got until the array is full.
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {};
        }
        got += static_cast<size_t>(n);
    }
    std::string code;
    for (uint8_t b : bytes) code += kAlphabet[b % 32];
    return code;
}

std::string NormalizeCode(const std::string& typed) {
    std::string out;
    for (char c : typed) {
        if (c == ' ' || c == '-') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        out += c;
        if (out.size() > 64) break;  // nobody types that much; keep it bounded
    }
    return out;
}

bool SameCode(const std::string& expected, const std::string& typed) {
    const std::string t = NormalizeCode(typed);
    if (expected.size() != static_cast<size_t>(kJoinCodeLength) || t.size() != expected.size()) return false;
    unsigned diff = 0;
    // Gathers the differences of all characters without stopping at the first, so the time taken
    // does not tell how much of a guess was right.
    for (size_t i = 0; i < expected.size(); ++i) diff |= static_cast<unsigned>(expected[i] ^ t[i]);
    return diff == 0;
}

}  // namespace kavrin::tableview
