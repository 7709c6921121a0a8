#pragma once
// The two kinds of item the box browser places: a box of the catalogue, and
// one adventure cell of an open box's grid.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace kavrin {

class BoxItem : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> trans;
    engine::Ref<engine::Button> button;
    // Its material carries "_GrayscaleAmount": boxes other than the open one go grey.
    engine::Ref<engine::Image> cover;
    engine::Ref<engine::Image> shadow;
    // Shown for a box announced as coming soon in the current language.
    engine::Ref<engine::Image> soon;
    engine::Ref<engine::Image> soonGlow;
    engine::Ref<engine::Text> title;  // the box's name

    bool isSoon() const;
};

class AdventureItem : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> trans;
    engine::Ref<engine::Image> difficultyImage;
    engine::Ref<engine::Image> cover;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Button> playButton;
    std::string coverName;  // the adventure's folder name

    // Replaces the cover with "{content}/Covers/{coverName}.jpg" when that
    // picture exists and reads; otherwise the cover stays as it is.
    engine::Sequence coLoadCover();
};

}  // namespace kavrin
