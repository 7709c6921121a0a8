#pragma once
// Where the read-only data that ships with the programs lives: an installed
// prefix keeps it in PREFIX/share/kavrin/{content,resources} beside PREFIX/bin,
// a build or source tree in assets/{content,resources} above the program.
#include <string>

namespace engine {

// The folder that holds the running program (from /proc/self/exe), else the
// working folder.
std::string ProgramFolder();

// The first of: <program>/../share/kavrin/<what> (an installed prefix,
// wherever it was moved), assets/<what> in the program's folder or one above
// it (build trees), assets/<what> under the working folder.
std::string FindBundledData(const std::string& what);

// The same search from an explicit program folder (for tests).
std::string FindBundledDataFrom(const std::string& programFolder, const std::string& what,
                                const std::string& workingFolder);

}  // namespace engine
