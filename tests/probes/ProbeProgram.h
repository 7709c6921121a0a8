#pragma once
// The real program run as a probe: in a folder of its own, with the
// environment a case asks for, a time limit, and what it said, showed and
// left behind collected for the test.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace probes {

// An RGBA picture, rows top-down.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    // Mean absolute difference per channel; 255 for pictures of other sizes.
    double Difference(const Picture& o) const;
};

Picture LoadPng(const std::filesystem::path& file);

struct Outcome {
    int exitCode = -1;     // 124: killed at the time limit
    std::string output;    // standard output and error together
    Picture screenshot;    // when --screenshot was asked for and written
};

struct ProbeRun {
    std::vector<std::string> options;                         // after the program's name
    std::map<std::string, std::optional<std::string>> env;    // set, or removed when nullopt
    std::filesystem::path workingFolder;                      // created when missing
    std::filesystem::path screenshot;                         // adds --screenshot when set
    int seconds = 60;
};

Outcome RunProgram(const ProbeRun& run);

// The repository's content folder, copied to `to` (a copy a case may damage).
void CopyContent(const std::filesystem::path& to);

// A fresh folder for one test, removed with it.
class Scratch {
public:
    explicit Scratch(const std::string& name);
    ~Scratch();
    const std::filesystem::path& path() const { return _path; }
private:
    std::filesystem::path _path;
};

}  // namespace probes
