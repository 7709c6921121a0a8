#pragma once
// Where the read-only data that ships with the programs lives: an installed
// prefix keeps it in PREFIX/share/kavrin/{content,resources} beside PREFIX/bin,
// a source tree in assets/{content,resources}, and a build tree, wherever it
// was made, names the source tree it was built from in a small file at its
// top (kSourceTreeFile).
#include <string>

namespace engine {

// The file a build tree holds at its top: one line, the source tree's folder.
inline constexpr const char* kSourceTreeFile = "kavrin-source-tree";

// The folder that holds the running program (from /proc/self/exe), else the
// working folder.
std::string ProgramFolder();

// The first of: <program>/../share/kavrin/<what> (an installed prefix,
// wherever it was moved); then, from the program's folder upwards,
// assets/<what> (a build inside the source tree) or the source tree named by
// a build tree's kSourceTreeFile (a build made anywhere else); last,
// assets/<what> under the working folder. That last one may not exist: the
// caller says so.
std::string FindBundledData(const std::string& what);

// The same search from an explicit program folder (for tests).
std::string FindBundledDataFrom(const std::string& programFolder, const std::string& what,
                                const std::string& workingFolder);

}  // namespace engine
