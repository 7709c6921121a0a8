/*
 * Runs the game as a child process through the shell and gathers its exit code, output and
 * screenshot. RunProgram builds one quoted command line from a ProbeRun, waits for it, then reads
 * the log and picture back. Tests compare pictures with Difference and keep their files in a
 * Scratch folder.
 */
#include "ProbeProgram.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace probes {

double Picture::Difference(const Picture& o) const {
    // 255 is the largest possible mean, so an unloaded picture never passes as similar; the empty
    // check also avoids dividing by zero.
    if (o.w != w || o.h != h || px.empty()) return 255;
    double sum = 0;
    for (size_t i = 0; i < px.size(); ++i) sum += std::abs(int(px[i]) - int(o.px[i]));
    // One RGBA pixel that differs by 8 in a single channel gives 8 / 4 = 2.
    return sum / static_cast<double>(px.size());
}

Picture LoadPng(const fs::path& file) {
    Picture pic;
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return pic;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return pic;
    pic.w = rgba->w;
    pic.h = rgba->h;
    pic.px.resize(static_cast<size_t>(pic.w) * pic.h * 4);
    // Copied row by row because a surface's pitch may be wider than w * 4 bytes.
    for (int y = 0; y < pic.h; ++y)
        std::memcpy(&pic.px[static_cast<size_t>(y) * pic.w * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(pic.w) * 4);
    SDL_FreeSurface(rgba);
    return pic;
}

namespace {
std::string Quoted(const std::string& s) {
    std::string q = "'";
    // A quote cannot be escaped inside single quotes, so it closes them, adds \' and reopens: it's
    // becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
}  // namespace

Outcome RunProgram(const ProbeRun& run) {
    fs::create_directories(run.workingFolder);
    // The log lies beside the working folder, so it does not mix with what the program leaves
    // there.
    const fs::path log = run.workingFolder.parent_path() / (run.workingFolder.filename().string() + ".log");
    std::string cmd = "cd " + Quoted(run.workingFolder.string()) + " && timeout -k 5 " + std::to_string(run.seconds) + " env";
    // env takes its removals before its settings.
    for (const auto& [name, value] : run.env)
        if (!value) cmd += " -u " + Quoted(name);
    for (const auto& [name, value] : run.env)
        if (value) cmd += " " + Quoted(name + "=" + *value);
    // Without a display the offscreen driver renders the same pictures.
    const char* display = std::getenv("DISPLAY");
    // An SDL_VIDEODRIVER entry in the case wins, even one that only removes the variable.
    if ((!display || !*display) && !run.env.count("SDL_VIDEODRIVER")) cmd += " SDL_VIDEODRIVER=offscreen";
    cmd += " " + Quoted(KAVRIN_PROGRAM) + " --mute";
    for (const std::string& o : run.options) cmd += " " + Quoted(o);
    if (!run.screenshot.empty()) cmd += " --screenshot " + Quoted(run.screenshot.string());
    cmd += " > " + Quoted(log.string()) + " 2>&1";
    Outcome out;
    const int status = std::system(cmd.c_str());
    // -1 marks a shell that did not exit normally.
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log, std::ios::binary);
    out.output.assign(std::istreambuf_iterator<char>(in), {});
    if (!run.screenshot.empty()) out.screenshot = LoadPng(run.screenshot);
    return out;
}

void CopyContent(const fs::path& to) {
    const char* src = std::getenv("KAVRIN_SOURCE_DIR");
    fs::create_directories(to.parent_path());
    fs::copy(fs::path(src ? src : ".") / "assets/content", to, fs::copy_options::recursive);
}

Scratch::Scratch(const std::string& name) {
    _path = fs::temp_directory_path() / ("kavrin-probe-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(_path);
    fs::create_directories(_path);
}

Scratch::~Scratch() {
    std::error_code ec;
    // The error code form keeps a failed removal from throwing out of the destructor.
    fs::remove_all(_path, ec);
}

}  // namespace probes
