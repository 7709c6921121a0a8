#pragma once
// `dump`: binds one content file as the app does and prints the bound record
// as canonical JSON, so an author sees what the app understood.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace kavrin::tools {

enum class FileKind { Adventure, Catalogue, StringTable, Machine };

// From the file name: "Kavrin.json" is the catalogue, "locale.json" a
// string table, a file in a "Machines" folder a data-form machine, any other
// file an adventure.
FileKind KindFromName(const std::filesystem::path& file);
std::optional<FileKind> KindFromWord(const std::string& word);  // adventure|catalogue|table|machine

// Prints the record on `out` and any problem on `err`; 0 when the file
// binds, 1 when it does not (the error then goes to `err` only).
int DumpFile(const std::filesystem::path& file, FileKind kind, std::ostream& out, std::ostream& err);

}  // namespace kavrin::tools
