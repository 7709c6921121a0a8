#pragma once
// The front end's look: a dark, warm palette on the 1080x1920 portrait
// canvas, and small helpers shared by the menu, the splash and the settings.
#include <string>

#include "scenes/Builder.h"

namespace kavrin::scenes::look {

inline constexpr engine::Color kNight{0.075f, 0.058f, 0.050f, 1};     // screen background
inline constexpr engine::Color kEmber{0.165f, 0.118f, 0.090f, 1};     // cards, dialog
inline constexpr engine::Color kEmberLight{0.235f, 0.170f, 0.125f, 1};
inline constexpr engine::Color kAmber{0.945f, 0.640f, 0.260f, 1};     // accents
inline constexpr engine::Color kCream{0.965f, 0.905f, 0.810f, 1};     // text
inline constexpr engine::Color kMuted{0.660f, 0.560f, 0.460f, 1};     // secondary text
inline constexpr engine::Color kDim{0, 0, 0, 0.72f};                  // behind dialogs

// True when a picture exists among the engine's resources.
bool HasSprite(const std::string& path);

// A text that shows the string of `key` in the current locale and follows
// language changes; `fallback` shows when no table has the key.
engine::Text* MakeLocalizedText(engine::GameObject* parent, const std::string& name, const std::string& key,
                                const std::string& fallback, int fontSize, const Place& place,
                                engine::Color color = kCream,
                                engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft);

// "130 %" as the language writes a percentage (the table's "ui_percent").
engine::Text* MakePercentText(engine::GameObject* parent, int percent, const Place& place);

// The gear that opens the settings panel (icon, or a drawn gear glyph when
// the icon is missing).
engine::Button* MakeGearButton(engine::GameObject* parent, const std::string& name, std::function<void()> onClick,
                               const Place& place);

}  // namespace kavrin::scenes::look
