#pragma once
// What the tools take from an author's command line, and how they write
// into an author's content folder: each file whole or not at
// all (a temporary beside it, renamed into place), so an interrupted run never
// leaves half a table or half a catalogue.
#include <filesystem>
#include <string>

namespace kavrin::tools {

// Why `name` cannot be an adventure's folder under GameData/ as given on a
// command line (a path, "..", a name too long for a file name); empty when
// it can be.
std::string AdventureNameProblem(const std::string& name);

// False with `error` set (a sentence naming the file) when it cannot be written.
bool WriteAuthorFile(const std::filesystem::path& file, const std::string& text, std::string& error);

}  // namespace kavrin::tools
