#pragma once
// `play`: runs the real game screen headless on the virtual clock and plays
// a script against it, pressing the buttons the players would press.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace kavrin::tools {

// Draws the screen into a picture (the `screenshot` step).
class PlayCamera {
public:
    virtual ~PlayCamera() = default;
    virtual bool Shoot(const std::filesystem::path& file, std::string& error) = 0;
};
using PlayCameraFactory = std::function<std::unique_ptr<PlayCamera>(int width, int height, std::string& error)>;

struct PlayOptions {
    std::string adventure;             // folder name under GameData/
    std::filesystem::path script;
    std::filesystem::path contentDir;  // holds GameData/
    std::filesystem::path resourcesDir;
    // A player's data folder: the adventures installed there from packs are
    // played from it (the game's own files go to a scratch folder as ever).
    std::filesystem::path dataDir;
    int width = 1080, height = 1920;   // the screen, in pixels
    // Null: a script with a screenshot is refused (this build draws nothing).
    PlayCameraFactory camera;
    std::filesystem::path analytics;  // where the game's playtest lines go (none when empty)
};

// Prints each step on `out`; 0 when every step passed, 1 at the first
// failed step (reported with what the screen shows), 2 when the script or
// the options are wrong.
int RunPlay(const PlayOptions& options, std::ostream& out, std::ostream& err);

// Play time that a press takes (the pointer down in one frame, up in the
// next, and a frame for what it sets going): a code typed with four digits
// takes six presses.
inline constexpr float kPressSeconds = 0.15f;

// The largest script `play` reads: a script is a page of moves, not data.
inline constexpr std::uintmax_t kLargestScriptBytes = 1024 * 1024;

}  // namespace kavrin::tools
