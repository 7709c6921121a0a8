#pragma once
// A list of language buttons, each named by its locale. Showing it with the
// supported languages greys out the others.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Button;
class Material;
}  // namespace engine

namespace kavrin {

class LanguageSelector : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Button>> buttons;
    std::shared_ptr<engine::Material> disabledMaterial;
    // Raised with the chosen locale name; while someone listens, a choice
    // leaves the list shown (the listener decides what follows).
    std::vector<std::function<void(const std::string& language)>> LanguageSelectedEvent;

    void Show();
    void Show(const std::vector<std::string>& supportedLanguages);
    void OnLanguageSelected();
    void OnCancel();
    // Shows the check mark (the child named kCurrentMark) on the button of
    // `language` only.
    void MarkCurrent(const std::string& language);
    static constexpr const char* kCurrentMark = "CurrentMark";

    bool _selected = false;
};

}  // namespace kavrin
