#pragma once
// Whole-file writes that survive a crash or a power cut at any moment: the
// bytes go to a temporary file beside the target, which is flushed to the
// disk, renamed over the target, and then the folder itself is flushed so the
// rename is on the disk too. A reader sees the old file or the new one, never
// a half-written one.
#include <string>

namespace engine {

// False (and the target untouched) when any step fails; `error` then says why.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// A name for one more copy set aside beside `path`: "<path><suffix>", then
// "<path><suffix>.1", ".2", ..., always one above the newest, so a copy
// never replaces one set aside before. Of the copies already there, the
// oldest are deleted so that at most `keep` remain with the new one (the
// newest are the ones worth recovering).
std::string FreeSideName(const std::string& path, const std::string& suffix, int keep = 10);

}  // namespace engine
