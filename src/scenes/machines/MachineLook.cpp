// The look shared by the machine templates: a dark wooden body, a title bar
// with the way out at the top left, large keys and switches, and the
// card-hint buttons along the bottom edge.
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/json/JsonReader.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "game/GameLabel.h"
#include "media/SoundGroups.h"
#include "scenes/machines/MachinePanels.h"
#include "scenes/OrientationLayout.h"

namespace kavrin::scenes::machine_look {

namespace {

ButtonLook KeyLook(engine::Color bg, int fontSize) {
    ButtonLook l;
    l.background = bg;
    l.labelColor = kText;
    l.fontSize = fontSize;
    return l;
}

}  // namespace

engine::Text* MakeLabel(engine::GameObject* parent, const std::string& name, const std::string& key,
                        const std::string& fallback, int fontSize, const Place& place, engine::Color color) {
    engine::Text* t = MakeText(parent, name, fallback, fontSize, place, color);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = std::max(18, fontSize / 2);
    t->resizeTextMaxSize = fontSize;
    // Wide, a machine's small captions grow where their box has room, to
    // read across a table (52 units, drawn 1.15 larger: 25 px on a laptop).
    if (fontSize < kWideCaption)
        for (engine::GameObject* g = parent; g; g = g->parentObject())
            if (auto* wide = g->GetComponent<OrientationLayout>()) {
                wide->WideFont(t, kWideCaption, t->resizeTextMinSize, kWideCaption);
                break;
            }
    if (!key.empty()) {
        auto* l = t->gameObject()->AddComponent<GameLabel>();
        l->key = key;
        l->fallback = fallback;
    }
    return t;
}

Frame MakeFrame(engine::Transform* parent, const std::string& name, const std::string& titleKey,
                const std::string& titleFallback, const std::string& textKey, const std::string& textFallback) {
    Frame f;
    engine::Image* body = MakePanel(parent ? parent->gameObject() : nullptr, name, Place::Fill(), kFace);
    f.root = body->gameObject();
    f.root->SetActive(false);
    f.audio = f.root->AddComponent<engine::AudioSource>();
    // What a machine plays belongs to the adventure's story: its volume.
    f.audio->outputAudioMixerGroup = sound_groups::Get(sound_groups::Group::Story);

    engine::GameObject* bar = MakePanel(f.root, "TitleBar", Place::Top(260), {0.07f, 0.05f, 0.035f, 1})->gameObject();
    MakePanel(bar, "Edge", Place::Bottom(6), kAccent)->raycastTarget = false;
    MakeIconKey(bar, "Quit", "Icons/back", nullptr, Place::Anchored({0, 1}, {150, 150}, {25, -25}));
    // Between the way out and the host's small countdown at the right end.
    engine::Text* title =
        MakeLabel(bar, "Title", titleKey, titleFallback, 64, Place::Anchored({0.5f, 1}, {700, 124}, {10, -22}), kAccent);
    engine::Text* text = nullptr;
    if (!textKey.empty() || !textFallback.empty())
        // Under the way out, not beside it: a long line would run into the key.
        text = MakeLabel(bar, "Instructions", textKey, textFallback, 40, Place::Anchored({0.5f, 1}, {1000, 76}, {0, -180}), kDim);

    // Between the title bar and the row of card-hint buttons.
    Place middle{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -20}, {-40, -520}};
    engine::RectTransform* middleRect = MakeRect(f.root, "Body", middle);
    f.body = middleRect->gameObject();

    // Wide: the title and the instructions at the left of the title bar, the
    // card-hint buttons at its right, so the machine gets the whole height
    // below, drawn larger (its units are those of the upright screen).
    OrientationLayout* wide = OrientationLayout::On(f.root);
    wide->Wide(dynamic_cast<engine::RectTransform*>(bar->transform()), Place::Top(280));
    wide->Wide(title->rectTransform(), Place{{0, 1}, {1, 1}, {0, 1}, {200, -18}, {-460, 110}});
    wide->WideFont(title, 70, 58, 70);
    title->alignment = engine::TextAnchor::MiddleLeft;
    if (text) {
        // Two lines of words 24 px high on a laptop.
        wide->Wide(text->rectTransform(), Place{{0, 1}, {1, 1}, {0, 1}, {200, -124}, {-460, 137}});
        wide->WideFont(text, 58, 57, 58);
        text->alignment = engine::TextAnchor::MiddleLeft;
    }
    constexpr float k = kWideMachine;
    wide->Wide(middleRect, Place{{0.5f - 0.5f / k, 0.5f}, {0.5f + 0.5f / k, 0.5f}, {0.5f, 0.5f}, {0, -130}, {-40 / k, 1620 / k}});
    wide->WideScale(middleRect, k);
    return f;
}

engine::GameObject* Finish(const Frame& f) {
    f.root->SetActive(true);
    return f.root;
}

// Finds the key by its path below the root, so it needs a frame from MakeFrame. If the key is not
// found, the callback is dropped silently. Each call adds a listener and does not replace an
// earlier one.
void OnQuit(const Frame& f, std::function<void()> quit) {
    engine::Transform* t = f.root->transform()->Find("TitleBar/Quit");
    auto* b = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
    if (b) b->onClick.AddListener(std::move(quit));
}

engine::Button* MakeKey(engine::GameObject* parent, const std::string& name, const std::string& label,
                        std::function<void()> onClick, const Place& place, engine::Color bg, int fontSize) {
    return MakeButton(parent, name, label, std::move(onClick), place, KeyLook(bg, fontSize));
}

engine::Button* MakeIconKey(engine::GameObject* parent, const std::string& name, const std::string& icon,
                            std::function<void()> onClick, const Place& place, engine::Color bg) {
    engine::Button* b = MakeButton(parent, name, "", std::move(onClick), place, KeyLook(bg, 40));
    const float inset = std::min(place.size.x, place.size.y) * 0.2f;
    engine::Image* image = MakeImage(b->gameObject(), "Icon", icon, Place::Fill(inset), kText);
    image->raycastTarget = false;
    // Wide keys (clear, validate) keep their icon's shape.
    image->preserveAspect = true;
    // The words of the picture, for the mouse and the focus ring.
    struct Words { const char* name; const char* key; const char* fallback; };
    static const Words words[] = {{"Quit", "ui_tip_back", "Back"},          {"Clear", "ui_tip_clear", "Clear"},
                                  {"Ok", "ok", "OK"},                        {"Left", "ui_tip_left", "Turn left"},
                                  {"Right", "ui_tip_right", "Turn right"},   {"Forward", "ui_tip_forward", "Forward"},
                                  {"Backward", "ui_tip_backward", "Step back"}};
    for (const Words& w : words)
        if (name == w.name) AddTooltip(b, w.key, w.fallback);
    return b;
}

engine::Toggle* MakeSwitch(engine::GameObject* parent, const std::string& name, const std::string& caption,
                           const Place& place) {
    engine::RectTransform* root = MakeRect(parent, name, place);
    const float box = std::min(place.size.x, place.size.y - 70);
    // Levers and switches are drawn in both positions: the "on" picture (the
    // toggle's mark) covers the "off" one while on. Without the pictures a
    // plain key with a lit square shows the same two states in the same place.
    const std::string part = name.rfind("Lever", 0) == 0 ? "Parts/lever" : "Parts/switch";
    auto off = engine::Sprite::Load(part + "_off");
    auto on = off ? engine::Sprite::Load(part + "_on") : nullptr;
    // The pictures are taller than wide: they take the height above the caption.
    Vector2 size{box, box};
    if (on && off->rect.height > 0) {
        const float h = place.size.y - 70;
        size = {std::min(place.size.x, h * off->rect.width / off->rect.height), h};
    }
    engine::Image* bg = MakePanel(root->gameObject(), "Background", Place::Anchored({0.5f, 1}, size), kKey);
    engine::Image* mark = MakePanel(bg->gameObject(), "Checkmark", on ? Place::Fill() : Place::Fill(box * 0.18f), kAccent);
    if (on) {
        bg->sprite = off;
        bg->color = {1, 1, 1, 1};
        bg->preserveAspect = true;
        mark->sprite = on;
        mark->color = {1, 1, 1, 1};
        mark->preserveAspect = true;
    }
    mark->raycastTarget = false;
    auto* t = root->gameObject()->AddComponent<engine::Toggle>();
    t->targetGraphic = bg;
    t->graphic = mark;
    t->SetIsOnWithoutNotify(false);
    engine::Text* label = MakeText(root->gameObject(), "Label", caption, 48, Place::Anchored({0.5f, 0}, {place.size.x, 64}), kText);
    // Wide, the machine's shape makes its captions a little larger still, to read across a table.
    for (engine::GameObject* g = parent; g; g = g->parentObject())
        if (auto* wide = g->GetComponent<OrientationLayout>()) {
            wide->WideFont(label, 52);
            wide->Wide(label->rectTransform(), Place::Anchored({0.5f, 0}, {place.size.x, 64}, {0, 6}));
            break;
        }
    return t;
}

std::vector<engine::Ref<engine::Button>> MakeHintButtons(const Frame& f, int count) {
    static const char* const keys[] = {"ui_machine_hint", "ui_next_hint", "ui_solution"};
    static const char* const fallbacks[] = {"Hint", "2nd hint", "Answer"};
    static const char* const icons[] = {"Icons/hint", "Icons/next_hint", "Icons/answer"};
    std::vector<engine::Ref<engine::Button>> out;
    engine::RectTransform* rowRect = MakeRect(f.root, "HintButtons", Place::Bottom(200));
    engine::GameObject* row = rowRect->gameObject();
    // Wide: a column at the right of the machine, beside it rather than under it.
    OrientationLayout* wide = OrientationLayout::On(f.root);
    const float wideW = 420, wideH = 150, wideGap = 30;
    wide->Wide(rowRect, Place{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, -130}, {wideW, 3 * wideH + 2 * wideGap}});
    const float w = 320, gap = 30;
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i) - (static_cast<float>(count) - 1) / 2) * (w + gap);
        engine::Button* b = MakeButton(row, "CardHint" + std::to_string(i), "", nullptr,
                                       Place::Anchored({0.5f, 0.5f}, {w, 140}, {x, 0}), KeyLook(kPanel, 44));
        auto* rt = dynamic_cast<engine::RectTransform*>(b->transform());
        wide->Wide(rt, Place::Anchored({0.5f, 1}, {wideW, wideH}, {0, -static_cast<float>(i) * (wideH + wideGap)}));
        engine::Image* icon = MakeImage(b->gameObject(), "Icon", icons[i], Place::Anchored({0, 0.5f}, {76, 76}, {14, 0}), kText);
        icon->raycastTarget = false;
        wide->Wide(icon->rectTransform(), Place::Anchored({0, 0.5f}, {90, 90}, {20, 0}));
        // The label of the button that gives the next help is lit. Two short
        // lines fit; a word never breaks (the size gives way first).
        engine::Text* label = MakeLabel(b->gameObject(), "Text", keys[i], fallbacks[i], 44,
                                        Place::Anchored({1, 0.5f}, {216, 124}, {-8, 0}), i == 0 ? kAccent : kDim);
        label->resizeTextMinSize = 24;
        wide->Wide(label->rectTransform(), Place::Anchored({1, 0.5f}, {290, 136}, {-10, 0}));
        wide->WideFont(label, 60, 40, 60);
        out.emplace_back(b);
    }
    return out;
}

void MakeKeypad(engine::GameObject* parent, float top, float keyW, float keyH, std::function<void(int)> onDigit,
                std::function<void()> onClear, std::function<void()> onOk) {
    const float gap = 24;
    // Columns 0 to 2 are centred on column 1, and rows go down from top. With keys of 200 x 150,
    // the 6 is in row 1, column 2, so x = 224 and y = top - 174.
    auto place = [&](int row, int col) {
        return Place::Anchored({0.5f, 1}, {keyW, keyH}, {(col - 1) * (keyW + gap), top - row * (keyH + gap)});
    };
    // d is captured by value, so each key keeps its own digit after the loop has moved on. The
    // object names matter too: the machine screen's keyboard handler presses keys by name.
    for (int d = 1; d <= 9; ++d)
        MakeKey(parent, "Key" + std::to_string(d), std::to_string(d), [onDigit, d] { onDigit(d); },
                place((d - 1) / 3, (d - 1) % 3));
    MakeIconKey(parent, "Clear", "Icons/clear", std::move(onClear), place(3, 0));
    MakeKey(parent, "Key0", "0", [onDigit] { onDigit(0); }, place(3, 1));
    MakeIconKey(parent, "Ok", "Icons/ok", std::move(onOk), place(3, 2), kStrong);
}

std::shared_ptr<engine::AudioClip> LoadClip(const std::string& name) {
    auto clip = engine::AudioClip::Load("Sounds/" + name);
    if (!clip) engine::Log::Info("cannot load sound : " + name);
    return clip;
}

std::map<std::string, std::string> CaptionKeys(const std::string& templateName) {
    std::map<std::string, std::string> keys;
    const std::optional<std::string> text = engine::Resources::LoadText("MachineData/" + templateName);
    if (!text) return keys;
    const engine::JsonDocument doc = engine::ParseJson(*text);
    const engine::JsonNode* captions = doc.ok() && doc.root ? doc.root->Find("captions") : nullptr;
    if (!captions || !captions->IsObject()) return keys;
    for (int i = 0; i < captions->Count(); ++i)
        if (const engine::JsonNode* key = captions->At(i); key && key->type() == engine::JsonNode::Type::String)
            keys[captions->NameAt(i)] = key->Text();
    return keys;
}

}  // namespace kavrin::scenes::machine_look
