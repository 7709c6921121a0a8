#pragma once
// A fresh engine on the headless backend, the real resources folder and a
// content folder of our own in a temporary place. The headless codec reads
// picture sizes only, so the fixture pictures tell themselves apart by size.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/backend/headless/HeadlessBackend.h"

namespace mediatest {

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A PNG of that size at content/`relative`.
    void Picture(const std::string& relative, int width, int height);
    void Write(const std::string& relative, const std::string& bytes);
    void Step(int frames = 1) { backend.RunFrames(frames, 0.05f); }

    engine::HeadlessBackend backend{1080, 1920};
    std::filesystem::path content;
};

}  // namespace mediatest
