#pragma once
// Re-skins the game screen: an adventure may bring its own look (background,
// keypad plate, result-card frame) in "{content}/Skins/{skin}/". Each
// picture is loaded in place into the built-in texture the screen already
// draws, so nothing in the scene has to be told; when the adventure scene
// ends the built-in pictures come back for the next scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Texture2D;
}

namespace kavrin {

class SkinManager : public engine::Behaviour {
public:
    struct Element {
        // A texture of the resources folder "Skin/" (the name is its file name).
        std::shared_ptr<engine::Texture2D> texture;
        // What follows the skin name in the picture's path, e.g. "/Keypad.png".
        std::string texturePrefix;
    };

    std::vector<Element> elements;
    // The look the built-in textures already show.
    std::string defaultSkinName = "Tuto";
    std::string skinName;
    bool reloadOnStop = true;

    // The built-in look stays for the default skin and for an empty name. A
    // picture the skin lacks (or cannot be decoded) keeps its built-in
    // texture with one log line; a name that is not a plain folder name is
    // refused, so a content file cannot point outside the skins folder.
    // `contentRoot`: the content folder whose Skins/ holds it (an installed
    // adventure's own; empty: the app's).
    void LoadSkin(const std::string& skinName, const std::string& contentRoot = {});

    // An element for the built-in texture "Skin/" + name, replaced by the
    // skin's "/" + name + ".png".
    void AddElement(const std::string& name);

    void OnDestroy() override;

private:
    void Refit(const engine::Texture2D& tex, int oldWidth, int oldHeight);
    // Elements whose pixels differ from the built-in picture.
    std::vector<bool> _changed;
};

}  // namespace kavrin
