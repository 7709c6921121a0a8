#pragma once
// A clean engine on the headless backend with a small content folder of our
// own (catalogue, five adventures, string tables, title pictures), the real
// engine resources and the real scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/VirtualInput.h"

namespace kavrin {
class Menu;
class Settings;
}

namespace fronttest {

// Writes a valid PNG of that size (the engine's own encoder, one warm grey).
void WritePng(const std::filesystem::path& file, int width, int height);
void WriteText(const std::filesystem::path& file, const std::string& text);

class FrontTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new process as far as the app can tell: fresh engine, caches and
    // first-launch flag; the preferences are kept.
    void Restart();
    // Loads a scene and steps until it runs (its Start has happened).
    void Open(const std::string& scene);
    // From the splash to the running menu.
    kavrin::Menu* StartApp();

    kavrin::Menu* menu() const;
    kavrin::Settings* settings() const;
    std::string activeScene() const;
    // Frames of 1/60 s for that many seconds.
    void Run(float seconds) { backend.RunFor(seconds); }

    std::filesystem::path content;  // the fixture's content folder
    engine::HeadlessBackend backend{1080, 1920};
    engine::VirtualInput input{backend};
};

}  // namespace fronttest
