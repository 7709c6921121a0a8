#pragma once
// The desktop backend: an SDL2 window with an OpenGL 3.3 core context,
// real clocks, mouse/touch/keys, OpenAL audio. While something changes,
// frames run at the engine's frame-rate ceiling (Application::targetFrameRate,
// 60 when unset); when nothing has changed for half a second the loop ticks
// at 5 per second (or when a timed wait ends), sleeping in
// SDL_WaitEventTimeout in between. A frame is drawn only when its draw list
// differs from the last one drawn (or the window was exposed or resized).
#include <memory>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FramePacing.h"
#include "engine/backend/sdl/WindowPlacement.h"

struct SDL_Window;

namespace engine {

class GlRenderer;
class PartialPresent;
class Scene;

struct SdlOptions {
    int width = 450;            // window size in points
    int height = 800;
    // The size above was asked for and is drawn as it is. When false, the
    // first window fits the screen it opens on (landscape) and the one left
    // last time opens again, fitted anew if the screen changed.
    bool sizeAsked = true;
    // A file in the data folder that keeps the window between runs (empty: none).
    std::string windowFile;
    bool fullscreen = false;
    bool hidden = false;        // tests
    bool alwaysRedraw = false;  // draw every frame (measurements)
    std::string title = "KAVRIN";
    std::string screenshot;     // write a PNG after the first frames, then quit
    bool audio = true;
    // Load the GL driver on a worker while the video system starts (the
    // program's one window; tests leave it off).
    bool preloadGlDriver = false;
    // Called once the window and its GL context exist, before the renderer
    // starts (work that should not compete with opening the window).
    std::function<void()> windowOpened;
};

class SdlBackend : public Backend {
public:
    explicit SdlBackend(SdlOptions options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Window, GL context, renderer, codecs, audio. False (logged) on failure.
    bool Init();
    // The frame loop until Application::Quit() or the window closes; returns the exit code.
    int Run();

    const char* Name() const override { return "sdl"; }
    bool IsHeadless() const override { return false; }
    void PollInput() override;
    void Render() override;

    // One frame of `dt` real seconds now (tests).
    void Step(float dt = 1.0f / 60.0f) { Engine::Get().Frame(dt); }
    // Forces the next Render() to draw.
    void Invalidate() { _force = true; }
    // The last drawn frame, rows bottom-up.
    bool ReadScreen(std::vector<uint8_t>& rgba, int& w, int& h);
    bool SaveScreenshot(const std::string& file);

    // How much larger than plain the desktop draws its text, where SDL or
    // the environment says (GDK_DPI_SCALE, QT_SCALE_FACTOR, the display's
    // dots per inch beyond 96; the browser's own font size); 1 otherwise.
    float DesktopTextScale() const;

    GlRenderer* renderer() const { return _renderer.get(); }
    int drawnFrames() const;
    bool audioDeviceOpen() const { return _audioOpen; }

private:
    void DrawableSize(int& w, int& h, int& pw, int& ph);
    void WholeFramesAfterAChange();
    void CheckWindowSize();
    void StartLoop();
    FramePacing::Sleep NextSleep() const;
    bool LoopStep(int& exitCode);  // one frame; true: the program is done
    static void BrowserTick(void* self);
    void UpdateScreenFacts();
    void UpdateCursor();
    void* _arrowCursor = nullptr;
    void* _handCursor = nullptr;
    bool _handShown = false;
    void ApplyFullscreen();
    void PlaceFirstWindow();
    void FitToFrame();
    void NoteWindowed();
    void SaveWindow();
    SdlOptions _opt;
    WindowRect _usable;        // the usable area of the screen the window opened on
    WindowRect _windowed;      // the client area when last not full screen
    WindowRect _planned;       // where the client area was meant to open
    bool _placed = false;      // the window's place was chosen from the screen
    bool _frameFitted = false; // the window manager's frame was taken into account
    double _frameWaitUntil = 0;
    SDL_Window* _window = nullptr;
    void* _gl = nullptr;
    // The GL context lent to a worker that builds the rasteriser's first
    // pipelines while the first scene is made; back before any GL use here.
    void* _warmUp = nullptr;  // the SDL thread
#if !KAVRIN_WEB
    int _warmW = 0, _warmH = 0;  // the window's size for the worker
#endif
    void TakeContextBack();
    std::unique_ptr<GlRenderer> _renderer;
    std::unique_ptr<PartialPresent> _partial;
    uint64_t _lastHash = 0;
    bool _force = true;
    // Frames still to be drawn and presented whole after a change of the
    // window's size or state (see WholeFramesAfterAChange).
    int _wholeFrames = 0;
    static constexpr int kWholeFramesAfterAChange = 3;
    bool _fullscreenApplied = false;
    bool _audioOpen = false;
    bool _busy = false;      // input arrived, or pictures changed two frames running
    bool _drewThis = false, _drewPrevious = false;
    float _pointScale = 1;   // drawable pixels per window point
    double _last = 0, _activeUntil = 0, _screenshotAt = 0;
    double _lastElapsedClock = 0;  // the countdown's clock at the last frame
    double _plannedSleep = 0;  // the idle sleep the loop chose before this frame (replayed in full)
    // The heap was trimmed as the loop began to wait for an input (where the
    // C library can give memory back; elsewhere it stays unused).
    [[maybe_unused]] bool _trimmedWhileStill = false;
    bool _wantShot = false;
    bool _toldPage = false;  // browser build: the first frame was announced
    const Scene* _presentedScene = nullptr;
};

// The user's data folder: $XDG_DATA_HOME/kavrin or ~/.local/share/kavrin
// (created). Empty when there is none: neither is set (XDG_DATA_HOME must be
// an absolute path), or the folder cannot be made; `why` then says so.
std::string UserDataFolder(std::string* why = nullptr);

}  // namespace engine
