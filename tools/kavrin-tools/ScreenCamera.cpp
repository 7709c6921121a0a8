/*
 * Takes still pictures of the game by drawing it through the SDL backend into a hidden surface.
 * The factory chooses the video driver, builds the camera and starts it, and hands out only a
 * camera that has started.
 */
#include "ScreenCamera.h"

#include <cstdlib>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace kavrin::tools {

namespace {

class ScreenCamera : public PlayCamera {
public:
    ScreenCamera(int width, int height) {
        engine::SdlOptions so;
        so.width = width;
        so.height = height;
        so.hidden = true;
        so.audio = false;
        _sdl = std::make_unique<engine::SdlBackend>(so);
    }

    bool Start(std::string& error) {
        engine::LogCapture quiet;
        if (_sdl->Init()) return true;
        error = "the renderer cannot start";
        for (const std::string& line : quiet.lines) error += ": " + line;
        return false;
    }

    bool Shoot(const std::filesystem::path& file, std::string& error) override {
        engine::LogCapture quiet;
        // The order matters: layout is brought up to date, the frame is redrawn, and only then is
        // the picture saved.
        engine::Canvas::ForceUpdateCanvases();
        _sdl->Invalidate();
        _sdl->Render();
        if (_sdl->SaveScreenshot(file.string())) return true;
        error = "cannot write the picture " + file.string();
        return false;
    }

private:
    std::unique_ptr<engine::SdlBackend> _sdl;
};

}  // namespace

// An SDL_VIDEODRIVER already set in the environment wins, since setenv is told not to overwrite;
// it must be set before Init runs.
std::unique_ptr<PlayCamera> MakeScreenCamera(int width, int height, std::string& error) {
    // No window and no sound card needed: GL draws into an offscreen surface.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto camera = std::make_unique<ScreenCamera>(width, height);
    if (!camera->Start(error)) return nullptr;
    return camera;
}

}  // namespace kavrin::tools
