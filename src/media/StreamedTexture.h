#pragma once
// A picture of the content folder shown by the image on the same object.
// Reading it is left to the end of the frame in which the element was made,
// so a screen that builds many such images waits for the disk once, after
// its own set-up, instead of once per element.
#include <string>

#include "engine/core/Object.h"

namespace kavrin {

class StreamedTexture : public engine::Behaviour {
public:
    // Relative to the content folder, e.g. "Covers/Vosk.jpg".
    std::string path;

    void Awake() override;
    // An image that already shows a sprite keeps it. Otherwise the picture
    // becomes the image's sprite (whole picture, pivot at its centre); a
    // picture that cannot be read leaves the image as it is.
    void LoadTexture();
};

}  // namespace kavrin
