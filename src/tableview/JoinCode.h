#pragma once
// The join code a screen types (or gets from the QR code) to see the table:
// six characters from an alphabet without look-alikes (no 0/O, no 1/I), drawn
// from the system's cryptographic random source.
#include <string>

namespace kavrin::tableview {

inline constexpr int kJoinCodeLength = 6;

// A fresh code; empty when the system gives no random bytes (never seen on
// Linux, but a guessable code is worse than none).
std::string NewJoinCode();

// Upper case, spaces and dashes dropped: what people type from a screen.
std::string NormalizeCode(const std::string& typed);

// Compares in constant time for codes of the right length, so the answer
// time tells nothing about how many characters were right.
bool SameCode(const std::string& expected, const std::string& typed);

}  // namespace kavrin::tableview
