#pragma once
// What every test that builds real screens starts from: the state a new
// process of the app would have. One reset for all of them, so that a
// screen under test never sees what the previous test left behind.
#include <filesystem>

namespace testsupport {

// The source tree (CTest says where; by hand, the working folder).
std::filesystem::path SourceRoot();

// Everything a new process of the app would start without: the engine,
// sound registries and history, string tables and the cached locale,
// platform stand-ins and native messages, the chosen adventure and the
// cached save, the menu's first-launch flag, the window's focus; then the
// scenes register again. Preferences and folders stay as the test set them.
void FreshProcess();

}  // namespace testsupport
