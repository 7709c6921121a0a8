#pragma once
// The names a pack may hold. A pack comes from anyone: every name in it is
// checked before a byte is written, so that nothing lands outside the pack's
// own folder, nothing overwrites another file of the same pack on a disk
// that ignores letter case, and nothing in a name can steer a terminal or a
// file manager.
#include <string>

namespace kavrin::packs {

// Why `path` (as written in the archive, '/' between folders) may not be
// unpacked, or an empty text when it may: absolute paths, "..", ".", empty
// folder names, backslashes, control characters, text that is not UTF-8,
// names longer than a disk takes.
std::string PathProblem(const std::string& path);

// The path as a disk that ignores letter case sees it (ASCII, Latin,
// Greek and Cyrillic letters folded), to find two names that would be one
// file there.
std::string FoldCase(const std::string& path);

// An adventure ID is a folder name and a key the app files saves under:
// letters, digits and "_", starting with a letter, at most 64 characters.
bool IsAdventureId(const std::string& id);

// `text` with its control characters written as escapes, for a message
// that shows a name taken from a pack.
std::string Printable(const std::string& text);

}  // namespace kavrin::packs
