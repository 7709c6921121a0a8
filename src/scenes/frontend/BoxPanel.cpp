// The box browser of the menu: templates of a box and of an adventure cell,
// the scrolling stack, the grid area that opens under a box, the tutorial
// entry and the alert that answers a touch on a grey cell.
#include "scenes/frontend/BoxPanel.h"

#include <memory>

#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Sprite.h"
#include "frontend/BoxView.h"
#include "frontend/BoxViewItems.h"
#include "game/AlertDialog.h"
#include "localization/ILocalizedText.h"
#include "localization/LocalizationManager.h"
#include "scenes/Registry.h"
#include "scenes/adventure/GameScreen.h"
#include "scenes/frontend/FrontLook.h"

namespace kavrin::scenes {
namespace {

using engine::Ref;

constexpr const char* kBoxTemplate = "Menu/BoxItem";
constexpr const char* kAdventureTemplate = "Menu/AdventureItem";
constexpr float kViewWidth = 3 * kAdventureCellWidth;

// Shows its key's text, or the built-in English when the tables lack it.
class TabText : public engine::Behaviour, public Nolvarine::ILocalizedText {
public:
    Ref<engine::Text> text;
    std::string key;
    std::string fallback;

    void Refresh() {
        if (!text) return;
        text->text = Nolvarine::LocalizationManager::instance()[key].value_or(fallback);
        text->SetAllDirty();
    }
    void OnEnable() override { Refresh(); }
    std::vector<Nolvarine::LocalizationManager::Text> GetTexts() override { return {{key, fallback, fallback}}; }
    void OnLocaleChanged() override { Refresh(); }
    bool useThisText() const override { return _use; }
    void SetUseThisText(bool value) override { _use = value; }

private:
    bool _use = false;
};

// The arrow of a box points down while the box is closed, up while its
// adventures are open under it.
class OpenArrow : public engine::Behaviour {
public:
    Ref<engine::Text> text;
    Ref<BoxItem> item;

    // The state is asked of the view at each update, so the arrow also turns back when another box
    // opens or the open one closes, with no message passed to it.
    void Update() override {
        if (!text || !item) return;
        // Looked up here and not in the builder, because a template built without a parent has no
        // BoxView above it yet. The search repeats until one is found, and then the result is
        // kept.
        if (!_view) _view = item->GetComponentInParent<BoxView>();
        bool open = false;
        if (_view) {
            const auto& items = _view->boxItems();
            // A negative index, or one past the end, counts as no open box. With index 2 and three
            // boxes, the arrow whose item is items[2] points up and the other two point down.
            const int i = _view->boxIndex();
            open = i >= 0 && static_cast<size_t>(i) < items.size() && items[static_cast<size_t>(i)].get() == item.get();
        }
        const char* arrow = open ? "\u25B2" : "\u25BC";
        if (text->text != arrow) text->text = arrow;
    }

private:
    Ref<BoxView> _view;
};

// The row hangs from its top left corner and is kBoxDelta high, the value BuildBoxView also hands
// to the view as `boxDelta`; the two have to stay equal. `parent` may be null.
engine::GameObject* BuildBoxItem(engine::Transform* parent) {
    engine::RectTransform* rt = MakeRect(parent ? parent->gameObject() : nullptr, "BoxItem",
                                         Place{{0, 1}, {0, 1}, {0, 1}, {0, 0}, {kViewWidth, kBoxDelta}});
    engine::GameObject* go = rt->gameObject();
    auto* item = go->AddComponent<BoxItem>();
    item->trans = rt;

    ButtonLook look;
    look.background = look::kEmber;
    engine::Button* card = MakeButton(go, "Card", "", nullptr, Place::Fill(12), look);
    item->button = card;
    engine::GameObject* c = card->gameObject();
    item->shadow = MakePanel(go, "Shadow", Place::Bottom(12, 0, -12), {0, 0, 0, 0.35f});
    item->shadow->raycastTarget = false;
    // Siblings are drawn in order, so the shadow, made after the card, has to move to the head of
    // the list to lie beneath it.
    item->shadow->transform()->SetAsFirstSibling();
    MakePanel(c, "Edge", Place::Left(8), look::kAmber)->raycastTarget = false;

    // The cover: a tile the box view gives a picture and the grey material.
    item->cover = MakePanel(c, "Cover", Place::Anchored({0, 0.5f}, {360, 360}, {28, 0}), look::kEmberLight);
    item->cover->raycastTarget = false;
    // Starts at 420, past the cover that ends at 28 + 360 = 388, and leaves 470 - 420 = 50 on the
    // right. The upward offset of 30 leaves 90 units below and 30 above.
    item->title = MakeText(c, "Title", "", 56, Place{{0, 0}, {1, 1}, {0, 0.5f}, {420, 30}, {-470, -120}}, look::kCream,
                           engine::TextAnchor::MiddleLeft);
    item->title->resizeTextForBestFit = true;
    item->title->resizeTextMinSize = 34;
    item->title->resizeTextMaxSize = 56;
    engine::Text* open = MakeText(c, "Open", "\u25BC", 48, Place::Anchored({1, 0}, {90, 90}, {-20, 16}), look::kAmber);
    auto* arrow = open->gameObject()->AddComponent<OpenArrow>();
    arrow->text = open;
    arrow->item = item;

    // "Coming soon": a band across the foot of the cover, inside it, with its words.
    item->soon = MakePanel(item->cover->gameObject(), "Soon", Place::Bottom(84), {0.72f, 0.32f, 0.22f, 0.94f});
    item->soon->raycastTarget = false;
    engine::Text* soonText = look::MakeLocalizedText(item->soon->gameObject(), "Text", "ui_soon", "Coming soon", 40,
                                                     Place::Fill(6), look::kCream, engine::TextAnchor::MiddleCenter);
    soonText->resizeTextForBestFit = true;
    soonText->resizeTextMinSize = 28;
    soonText->resizeTextMaxSize = 40;
    item->soon->gameObject()->SetActive(false);
    return go;
}

// The vertical places fit closely: with a margin of 10 the button is 370 high, the cover takes 14
// to 214 from the top, the title 218 to 326 and the difficulty picture 326 to 368. A taller cover
// or title needs a larger kAdventureCellHeight.
engine::GameObject* BuildAdventureItem(engine::Transform* parent) {
    engine::RectTransform* rt = MakeRect(parent ? parent->gameObject() : nullptr, "AdventureItem",
                                         Place{{0, 1}, {0, 1}, {0, 1}, {0, 0}, {kAdventureCellWidth, kAdventureCellHeight}});
    engine::GameObject* go = rt->gameObject();
    auto* item = go->AddComponent<AdventureItem>();
    item->trans = rt;

    ButtonLook look;
    look.background = {1, 1, 1, 0.03f};  // all but clear: the pointer over it makes it glow
    engine::Button* play = MakeButton(go, "Play", "", nullptr, Place::Fill(10), look);
    item->playButton = play;
    engine::GameObject* p = play->gameObject();
    // The empty pointer has a type so that it selects the MakeImage taking a sprite, not the one
    // taking a path; the picture is left to be set through `item->cover`.
    item->cover = MakeImage(p, "Cover", std::shared_ptr<engine::Sprite>(), Place::Anchored({0.5f, 1}, {200, 200}, {0, -14}));
    item->cover->raycastTarget = false;
    // Three short lines fit under the cover: long titles in long languages.
    item->title = MakeText(p, "Title", "", 34, Place::Anchored({0.5f, 0}, {296, 108}, {0, 44}), look::kCream);
    item->title->resizeTextForBestFit = true;
    item->title->resizeTextMinSize = 28;
    item->title->resizeTextMaxSize = 34;
    item->difficultyImage = MakeImage(p, "Difficulty", std::shared_ptr<engine::Sprite>(),
                                      Place::Anchored({0.5f, 0}, {150, 42}, {0, 2}));
    item->difficultyImage->raycastTarget = false;
    return go;
}

// These objects exist for their constructors, which register the builders during static
// initialisation under the names BuildBoxView loads.
const TemplateRegistrar boxTemplate(kBoxTemplate, &BuildBoxItem);
const TemplateRegistrar adventureTemplate(kAdventureTemplate, &BuildAdventureItem);

}  // namespace

engine::Text* MakeTabText(engine::GameObject* parent, const std::string& key, const std::string& fallback,
                          int fontSize, Color color) {
    engine::Text* text = MakeText(parent, "Text", fallback, fontSize, Place::Fill(8), color);
    // Long languages ("So wird gespielt") shrink a little rather than touch the edge.
    text->resizeTextForBestFit = true;
    // The integer division rounds down and 24 is the floor: a size of 40 may shrink to 30, while
    // 30 would give 22 and is held at 24.
    text->resizeTextMinSize = std::max(24, fontSize * 3 / 4);
    text->resizeTextMaxSize = fontSize;
    auto* tab = text->gameObject()->AddComponent<TabText>();
    tab->text = text;
    tab->key = key;
    tab->fallback = fallback;
    // The fields are filled after AddComponent, so a Refresh run from OnEnable at that moment
    // would have found no text and done nothing; this call puts up the translated string.
    tab->Refresh();
    return text;
}

BoxView* BuildBoxView(engine::GameObject* parent, const Place& place, engine::GameObject* dialogs) {
    engine::RectTransform* area = MakeRect(parent, "Boxes", place);
    engine::GameObject* root = area->gameObject();
    auto* view = root->AddComponent<BoxView>();
    // The click handler outlives this function, so it captures a Ref it can test at each click,
    // not the raw pointer.
    Ref<BoxView> v(view);

    // The tutorial first: the way into the game for new players.
    ButtonLook tutoLook;
    tutoLook.background = look::kEmber;
    engine::Button* tuto = MakeButton(root, "Tutorial", "", [v] { if (v) v->TutoSelected(); },
                                      Place::Anchored({0.5f, 1}, {kViewWidth - 24, 190}, {0, -6}), tutoLook);
    engine::GameObject* t = tuto->gameObject();
    MakePanel(t, "Edge", Place::Left(8), look::kAmber)->raycastTarget = false;
    // Without the picture the card is still built. Label and title keep their left edge at 210
    // either way, clear of a cover that ends at 24 + 160 = 184.
    if (look::HasSprite("Covers/Tuto"))
        MakeImage(t, "Cover", "Covers/Tuto", Place::Anchored({0, 0.5f}, {160, 160}, {24, 0}))->raycastTarget = false;
    look::MakeLocalizedText(t, "Label", "ui_tutorial", "Tutorial", 34, Place{{0, 1}, {1, 1}, {0, 1}, {210, -18}, {-330, 50}},
                            look::kMuted);
    view->tutoTitle = MakeText(t, "Title", "Tuto", 50, Place{{0, 0}, {1, 1}, {0, 0.5f}, {210, -20}, {-350, -80}},
                               look::kCream, engine::TextAnchor::MiddleLeft);
    view->tutoTitle->resizeTextForBestFit = true;
    view->tutoTitle->resizeTextMinSize = 30;
    view->tutoTitle->resizeTextMaxSize = 44;
    MakeText(t, "Play", "\u25B6", 60, Place::Anchored({1, 0.5f}, {100, 100}, {-24, 0}), look::kAmber);

    // The stack: a clipped viewport whose content the view sizes itself.
    engine::Image* viewport = MakePanel(root, "Viewport", Place{{0.5f, 0}, {0.5f, 1}, {0.5f, 0}, {0, 0}, {kViewWidth, -216}});
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    auto* scroll = viewport->gameObject()->AddComponent<engine::ScrollRect>();
    engine::RectTransform* content = MakeRect(viewport->gameObject(), "Content", Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    scroll->content = content;
    scroll->viewport = viewport->rectTransform();
    scroll->horizontal = false;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;

    // Made before the grid area, so the opened cells are drawn over the boxes where the two
    // overlap.
    view->boxRoot = MakeRect(content->gameObject(), "BoxRoot", Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    // The grid area: clipped so that it reveals its cells while it grows.
    engine::Image* grid = MakePanel(content->gameObject(), "AdventureView",
                                    Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kAdventureCellHeight}}, {0, 0, 0, 0});
    grid->raycastTarget = false;
    grid->gameObject()->AddComponent<engine::RectMask2D>();
    view->adventureView = grid->rectTransform();
    // Hangs from the top of the clipped area with a height of its own, so the cells stay in place
    // while the area grows and uncovers them from the top down.
    view->adventureRoot = MakeRect(grid->gameObject(), "AdventureRoot",
                                   Place{{0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, kAdventureCellHeight}});
    grid->gameObject()->SetActive(false);

    view->boxPrefab = engine::Resources::LoadTemplate(kBoxTemplate);
    view->adventurePrefab = engine::Resources::LoadTemplate(kAdventureTemplate);
    view->boxDelta = kBoxDelta;
    view->shadowHeight = 20;
    // Pushed in file order, so the position in the vector is the number in the file name: index 2
    // holds UI/difficulty_2. Valid indices run from 0 to 3.
    for (int i = 0; i < 4; ++i) view->difficultySprites.push_back(engine::Sprite::Load("UI/difficulty_" + std::to_string(i)));
    view->greyedMaterial = std::make_shared<engine::Material>("UI/Grayscale");
    view->greyedMaterial->SetFloat("_GrayscaleAmount", 0);

    // Built under `dialogs`, or `parent` when that is null, and so never under the viewport, whose
    // mask would clip it.
    engine::GameObject* alertRoot = BuildAlertDialog(dialogs ? dialogs : parent);
    Ref<AlertDialog> alert(alertRoot->GetComponent<AlertDialog>());
    view->alertDialog = [alert](const std::string& message) {
        if (alert) alert->Show(message);
    };
    return view;
}

}  // namespace kavrin::scenes
