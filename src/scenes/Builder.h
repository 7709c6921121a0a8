#pragma once
// The builder vocabulary for scenes and templates: small functions that make
// a canvas, panels, texts, buttons, toggles, images and grids, so a screen's
// layout reads like a description of it:
//
//   auto* canvas = MakeCanvas("GameCanvas");
//   auto* panel  = MakePanel(canvas, "HintScreen", Place::Fill(), {0, 0, 0, 0.8f});
//   auto* title  = MakeText(panel, "Title", "Hint", 64, Place::Top(160));
//   auto* ok     = MakeButton(panel, "Ok", "OK", [hs] { hs->OnQuit(); }, Place::Bottom(140, 400));
//
// Every function returns the component a screen wires into its fields; the
// object is ->gameObject(). Parents are GameObjects (null: a scene root).
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/KeyScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace kavrin::scenes {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Where an element sits in its parent (anchors, pivot, anchored position, size delta).
struct Place {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0, 0};
    Vector2 size{100, 100};

    // Fills the parent, `margin` units in from every edge.
    static Place Fill(float margin = 0);
    // A fixed size at the parent's centre, moved by `offset`.
    static Place Center(Vector2 size, Vector2 offset = {0, 0});
    // A fixed size anchored at a point of the parent (0..1 fractions); the
    // pivot is the same point, so Anchored({1,1}, ...) hugs the top-right corner.
    static Place Anchored(Vector2 anchor, Vector2 size, Vector2 offset = {0, 0});
    // Full-width strips along the top or bottom edge (`width` 0: full width).
    static Place Top(float height, float width = 0, float offset = 0);
    static Place Bottom(float height, float width = 0, float offset = 0);
    // Full-height strips along the left or right edge.
    static Place Left(float width, float height = 0, float offset = 0);
    static Place Right(float width, float height = 0, float offset = 0);
};

// Places an existing element.
void Apply(engine::RectTransform* rt, const Place& p);
// A new object with a RectTransform under `parent`.
engine::RectTransform* MakeRect(GameObject* parent, const std::string& name, const Place& place = Place::Fill());

// A screen-space canvas scaled to a portrait reference size (match 0.5
// between width and height), plus the EventSystem if the scene has none.
engine::Canvas* MakeCanvas(const std::string& name, Vector2 referenceResolution = {1080, 1920},
                           float matchWidthOrHeight = 0.5f, int sortingOrder = 0, GameObject* parent = nullptr);

// A rectangle of colour (an Image without sprite); clear colour draws
// nothing but still catches presses unless raycastTarget is turned off.
engine::Image* MakePanel(GameObject* parent, const std::string& name, const Place& place = Place::Fill(),
                         Color color = {0, 0, 0, 0});
// A panel with a CanvasGroup (fading dialogs).
engine::CanvasGroup* MakeGroup(GameObject* parent, const std::string& name, const Place& place = Place::Fill());

// Texts do not catch presses.
engine::Text* MakeText(GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                       const Place& place = Place::Fill(), Color color = {1, 1, 1, 1},
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

// A sprite by resource path ("Flags/English"); a missing picture logs once
// and the image draws as a plain `color` rectangle.
engine::Image* MakeImage(GameObject* parent, const std::string& name, const std::string& spritePath,
                         const Place& place = Place::Center({100, 100}), Color color = {1, 1, 1, 1});
engine::Image* MakeImage(GameObject* parent, const std::string& name, std::shared_ptr<engine::Sprite> sprite,
                         const Place& place = Place::Center({100, 100}), Color color = {1, 1, 1, 1});
engine::RawImage* MakeRawImage(GameObject* parent, const std::string& name, std::shared_ptr<engine::Texture> texture,
                               const Place& place = Place::Center({100, 100}));

// A button: a background image (colour or sprite) with a centred label
// child named "Text" (empty label: no child). onClick may be empty.
struct ButtonLook {
    Color background{0.22f, 0.24f, 0.30f, 1};
    Color labelColor{1, 1, 1, 1};
    int fontSize = 40;
    std::string sprite;   // resource path; empty: plain colour
};
engine::Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label,
                           std::function<void()> onClick, const Place& place = Place::Center({300, 100}),
                           const ButtonLook& look = {});
// The label of a button made above (null when it has none).
engine::Text* ButtonLabel(engine::Button* b);

// A toggle: a box with a check mark ("Checkmark", shown while on) and a label.
engine::Toggle* MakeToggle(GameObject* parent, const std::string& name, const std::string& label, bool isOn,
                           engine::ToggleGroup* group = nullptr, const Place& place = Place::Center({400, 80}),
                           const ButtonLook& look = {});
engine::ToggleGroup* MakeToggleGroup(GameObject* parent, const std::string& name, bool allowSwitchOff = false,
                                     const Place& place = Place::Fill());

// A grid of equal cells; add children to ->gameObject().
engine::GridLayoutGroup* MakeGrid(GameObject* parent, const std::string& name, Vector2 cellSize, Vector2 spacing,
                                  int columns, const Place& place = Place::Fill());

// A vertical scroll view: returns the ScrollRect; put items under
// ->content->gameObject() (a VerticalLayoutGroup sized to its items).
engine::ScrollRect* MakeScrollList(GameObject* parent, const std::string& name, float spacing,
                                   const Place& place = Place::Fill());

// An object with an AudioSource (clip by resource path; missing: logged, none set).
engine::AudioSource* MakeAudioSource(GameObject* parent, const std::string& name, const std::string& clipPath = "",
                                     bool loop = false, float volume = 1);

// The words of a button that shows only a picture: beside it when the mouse
// rests on it or the focus ring is on it (the string-table text of `key`).
void AddTooltip(engine::Selectable* control, const std::string& key, const std::string& fallback);

// Keyboard play: makes `panel` take keys while it is the front-most panel;
// Enter presses `submit`, Escape presses `cancel` (each may be null).
engine::KeyScope* AddKeys(GameObject* panel, engine::Selectable* submit, engine::Selectable* cancel);
// The keypad convention of our screens and machines: a digit or letter key
// presses the active button named "Key" + that character under `root`,
// Backspace and Delete the one named "Clear", Enter "Ok" (else "Next": an
// intro's way on) and Escape "Quit"
// or "Close"; arrows press "Left", "Right", "Forward" (up) and "Backward"
// (down). True when a button took the key.
bool PressNamedKey(GameObject* root, engine::KeyCode key);
// True when a button of that key's name is on the screen but cannot be
// pressed this moment (a walk or a turn is under way).
bool NamedKeyBusy(GameObject* root, engine::KeyCode key);

}  // namespace kavrin::scenes
