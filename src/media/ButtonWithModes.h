#pragma once
// A button with alternative picture sets. Setting the mode only records it
// (limited to the images there are); the pictures are not switched here.
#include <memory>
#include <vector>

#include "engine/ui/Button.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace kavrin {

class ButtonWithModes : public engine::Button {
public:
    struct Mode {
        std::vector<std::shared_ptr<engine::Sprite>> sprites;
    };
    std::vector<engine::Ref<engine::Image>> images;
    std::vector<Mode> modes;

    int mode() const { return _mode; }
    void SetMode(int value);

private:
    int _mode = 0;
};

}  // namespace kavrin
