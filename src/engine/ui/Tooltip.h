#pragma once
// The words of a button that shows only a picture: shown beside it when the
// mouse rests on it, and when the keyboard's focus ring is on it, so a
// laptop player learns what the music, countdown and leave icons do before
// pressing them.
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Tooltip : public Behaviour {
public:
    std::string key;       // the string-table key of the words
    std::string fallback;  // the words when the tables lack the key

    // The words now (the app installs the string tables' lookup).
    std::string Words() const;
    static std::function<std::string(const std::string& key, const std::string& fallback)> resolve;

    // Seconds the mouse rests before the words show.
    static constexpr float kDelay = 0.4f;
    // The shown words and the element they belong to (null: none shown); tests.
    static std::string ShownWords();
    static GameObject* ShownFor();

    void OnEnable() override;
};

}  // namespace engine
