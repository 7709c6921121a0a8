/*
 * Turns away command-line names that cannot be a single folder, and writes text through a
 * temporary file beside the target, reporting failure by a false result and a sentence in the
 * caller's string.
 */
#include "AuthorFile.h"

#include <fstream>

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

// Longer names than this fit no file system's file name once ".json" is added.
constexpr size_t kLongestName = 200;

}  // namespace

std::string AdventureNameProblem(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
        return "\"" + name + "\" is not an adventure: give the name of its folder under GameData/";
    if (name.size() > kLongestName)
        return "the adventure name is " + std::to_string(name.size()) + " characters long: no adventure folder has a name that long";
    // Unsigned, so that the bytes of a UTF-8 letter (0x80 and up) do not count as negative and
    // fall below 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return "the adventure name holds a control character: no adventure folder has one";
    return {};
}

bool WriteAuthorFile(const fs::path& file, const std::string& text, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path temporary = file.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary);
        out << text;
        if (!out.flush()) {
            error = "cannot write " + file.string();
            fs::remove(temporary, ec);
            return false;
        }
    }
    // The block above has closed the stream by now; Windows may refuse to rename a file still
    // open.
    fs::rename(temporary, file, ec);
    if (ec) {
        error = "cannot write " + file.string() + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace kavrin::tools
