#pragma once
// The machine host panel of the game screen and the look shared by every
// machine template ("Machines/...").
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "scenes/Builder.h"
#include "scenes/Palette.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class Text;
class Toggle;
}  // namespace engine

namespace kavrin::scenes {

// The machine host: a full-screen panel with the root the machines are
// placed under, its own result card, the solution panel and the hint panel,
// all hidden. Place it under the game controller's object, after the game's
// own result card (the controller takes the first one it finds) and below
// the event screen and the dialogs (a timed event or the alert of a wrong
// answer shows over the machine).
engine::GameObject* BuildMachineScreen(engine::GameObject* parent);

namespace machine_look {

inline constexpr engine::Color kFace = palette::kMachineFace;
inline constexpr engine::Color kPanel = palette::kMachinePanel;
inline constexpr engine::Color kDisplay = palette::kMachineDisplay;
inline constexpr engine::Color kKey = palette::kMachineKey;
inline constexpr engine::Color kStrong = palette::kButtonStrong;
using palette::kAccent;
using palette::kDim;
using palette::kText;

// How much larger a machine's body is drawn on a wide screen.
inline constexpr float kWideMachine = 1.15f;
// The smallest caption of a machine on a wide screen, in its own units.
inline constexpr int kWideCaption = 52;

// A machine's frame: the body fills the host, a title bar with the quit
// control (top left) and the title, an optional line of instructions. The
// root is built inactive so the machine component added to it wakes only
// once the template is complete: call Finish() last.
struct Frame {
    engine::GameObject* root = nullptr;
    engine::GameObject* body = nullptr;  // the area between the title and the hint buttons
    engine::AudioSource* audio = nullptr;
};
Frame MakeFrame(engine::Transform* parent, const std::string& name, const std::string& titleKey,
                const std::string& titleFallback, const std::string& textKey = "",
                const std::string& textFallback = "");
engine::GameObject* Finish(const Frame& f);
// Binds the quit control of the frame.
void OnQuit(const Frame& f, std::function<void()> quit);

// A caption named by a string-table key (the built-in text when missing).
engine::Text* MakeLabel(engine::GameObject* parent, const std::string& name, const std::string& key,
                        const std::string& fallback, int fontSize, const Place& place, engine::Color color = kText);
// Big keys for a finger on a phone lying on the table.
engine::Button* MakeKey(engine::GameObject* parent, const std::string& name, const std::string& label,
                        std::function<void()> onClick, const Place& place, engine::Color bg = kKey, int fontSize = 90);
engine::Button* MakeIconKey(engine::GameObject* parent, const std::string& name, const std::string& icon,
                            std::function<void()> onClick, const Place& place, engine::Color bg = kKey);
// A large switch: a lit check mark while on, a caption below.
engine::Toggle* MakeSwitch(engine::GameObject* parent, const std::string& name, const std::string& caption,
                           const Place& place);
// The card-hint buttons along the bottom edge: "Hint", then "Next", then "Answer".
std::vector<engine::Ref<engine::Button>> MakeHintButtons(const Frame& f, int count);
// A digit keypad (1-9, then clear, 0, OK) of `keyW` x `keyH` keys, centred
// at the top of `parent`; `onDigit` gets the digit.
void MakeKeypad(engine::GameObject* parent, float top, float keyW, float keyH, std::function<void(int)> onDigit,
                std::function<void()> onClear, std::function<void()> onOk);
// A clip of the sound folder; missing: logged, null.
std::shared_ptr<engine::AudioClip> LoadClip(const std::string& name);
// The caption keys of a machine's story sounds from its data file
// ("MachineData/<template>", member "captions": {sound name: key}); a file
// without them gives none.
std::map<std::string, std::string> CaptionKeys(const std::string& templateName);

}  // namespace machine_look
}  // namespace kavrin::scenes
