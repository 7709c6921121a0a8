/*
 * Lists the catalogue's boxes and unfolds one at a time into a grid of its adventures, three to a
 * row, with cells made only for rows near the screen. Refill builds the list and puts it in its
 * closed state; a tap then goes through BoxSelected, which starts one chain of coroutines that
 * closes the old box, prepares the grid and opens it. _boxIndex and _box name the chosen box (-1
 * and null for none), and _routine marks a running chain, during which taps are dropped. Choosing
 * a playable adventure hands it to the menu's callback and changes the scene.
 */
#include "frontend/BoxView.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "content/AdventureCfg.h"
#include "content/AdventureFile.h"
#include "content/AdventureFolders.h"
#include "content/Binder.h"
#include "content/KavrinCfg.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/JsonNode.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "content/AdventureOffer.h"
#include "frontend/BoxViewItems.h"
#include "frontend/FileRequest.h"
#include "frontend/Menu.h"
#include "frontend/SceneFader.h"
#include "frontend/SceneQuery.h"
#include "localization/LocaleGlobals.h"
#include "localization/LocalizationManager.h"
#include "toolkit/Tween.h"

namespace kavrin {
namespace {

constexpr const char* kGrey = "_GrayscaleAmount";
constexpr const char* kTutoFolder = "Tuto";
// Every sequence that moves or resizes things of the open box runs under this name.
constexpr const char* kAnim = "anim";

std::string GameData() { return engine::Application::contentPath + "/GameData/"; }

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Null when missing or broken (logged): an adventure we cannot read cannot
// be played either.
std::shared_ptr<AdventureCfg> LoadAdventure(const std::string& id) {
    const std::string path = AdventureFilePath(id);
    std::string problem;
    auto cfg = ReadAdventureFile(path, problem);
    if (!cfg) engine::Log::Error(path + ": " + problem);
    return cfg;
}

// A box's name in the current locale: the global table's "box_" + its ID in
// lower case; the catalogue's display name, then the ID, where the table has none.
std::string BoxName(const BoxCfg& box) {
    // The table is asked with A to Z lowered and other characters left alone: a box with the ID
    // "Sea" looks up "box_sea".
    std::string key = "box_" + box.ID;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (auto text = Nolvarine::LocalizationManager::instance()[key]) return *text;
    return box.displayName.empty() ? box.ID : box.displayName;
}

// The box's own picture "Covers/{ID}", else the cover of its first adventure
// other than the tutorial; none: the template's plain tile stays.
std::shared_ptr<engine::Sprite> BoxArt(const BoxCfg& box) {
    // Candidates in order of preference: a box "Sea" with the adventures Tuto and Reef tries
    // Covers/Sea, then Covers/Reef. The first file found decides; if it does not load, the later
    // names are not tried.
    std::vector<std::string> names = {box.ID};
    for (const std::string& id : box.adventures)
        if (id != kTutoFolder) names.push_back(id);
    for (const std::string& name : names)
        if (!name.empty() && engine::Resources::FindFile("Covers/" + name, {"png", "jpg", "jpeg"}))
            return engine::Sprite::Load("Covers/" + name);
    return nullptr;
}

// An image without a material counts as fully coloured.
float GreyOf(engine::Image* img) {
    return img && img->material ? img->material->GetFloat(kGrey) : 0.0f;
}

void Dirty() { engine::Engine::Get().MarkDirty(); }

}  // namespace

// The badge itself is the state: FillBoxes switches its object by language, and DimBoxes and
// IsAvailable read it back here. activeSelf looks at the badge's own switch, so hiding the whole
// list does not change the answer.
bool BoxItem::isSoon() const { return soon && soon->gameObject()->activeSelf() && soon->enabled(); }

// Replaces the cell's picture with the one from the adventure's content folder. The file is read
// in pieces over several frames; on an error, an empty file or a picture that does not load, it
// ends before touching the cell, which keeps what MakeCell gave it. coverName must be set before
// this starts, as the path is built from it.
engine::Sequence AdventureItem::coLoadCover() {
    FileRequest req(AdventureFolders::ContentRoot(coverName) + "/Covers/" + coverName + ".jpg");
    while (!req.isDone()) {
        req.Advance();
        // Waits a frame only while there is more to read, so a file that is complete after the
        // first Advance costs no frame.
        if (!req.isDone()) co_yield nullptr;
    }
    if (!req.error().empty() || req.text().empty()) co_return;
    auto tex = std::make_shared<engine::Texture2D>();
    if (!tex->LoadImage(std::vector<uint8_t>(req.text().begin(), req.text().end()), req.url())) co_return;
    // Checked after the waiting above, as the image may have gone in the meantime.
    if (!cover) co_return;
    // A cover whole on the outside that does not decode once drawn gives
    // way to the picture the cell had, as a cover that cannot be read does.
    tex->OnUndecodable([cell = engine::Ref<engine::Image>(cover), sprite = cover->sprite, color = cover->color] {
        // This may run long after the coroutine has ended, so it works on a Ref and on copies of
        // the old sprite and colour rather than on the item.
        if (!cell) return;
        cell->sprite = sprite;
        // Only red, green and blue go back; the alpha is the one the image has by then, so a
        // change of opacity made since is not undone.
        cell->color = {color.r, color.g, color.b, cell->color.a};
        cell->SetAllDirty();
    });
    cover->sprite = engine::Sprite::FromTexture(tex);
    // White replaces the black MakeCell gives a cell without a built-in cover; the alpha stays.
    cover->color = {1, 1, 1, cover->color.a};
    cover->SetAllDirty();
}

// ---- set-up ---------------------------------------------------------------

void BoxView::Init() {
    // coStart, FillBoxes and Reset all call this, so whichever comes first does the set-up and the
    // others pass through.
    if (_initDone) return;
    _initDone = true;
    _menu = FindInActiveScene<Menu>();
    _scroll = GetComponentInChildren<engine::ScrollRect>(true);
    // The height the view starts with serves as the height of one grid row. It must be read before
    // SetViewHeight first changes it, and _initDone keeps it from being read again later.
    if (adventureView) _adventureDefaultHeight = adventureView->rect().height;
    // A tutorial that cannot be read is not offered: it would open as an
    // empty one-minute game.
    _tuto = LoadAdventure(kTutoFolder);
    if (!_tuto && tutoTitle)
        if (auto* button = tutoTitle->GetComponentInParent<engine::Button>()) button->gameObject()->SetActive(false);
    MeasureView();
}

// The canvas scale and the list's corners on the screen, taken again before
// every opening: a resized window moves and scales them.
void BoxView::MeasureView() {
    _canvasScale = 1;
    // coOpenBox divides world distances by this scale to get the list's own units, hence the
    // fallback to 1 for a scale of zero or less.
    if (engine::Canvas* canvas = GetComponentInParent<engine::Canvas>())
        _canvasScale = canvas->rootCanvas()->transform()->localScale.x;
    if (_canvasScale <= 0) _canvasScale = 1;
    // The viewport is the visible window of the list; without one the scroll area's own rectangle
    // stands in.
    engine::RectTransform* view = _scroll ? (_scroll->viewport ? _scroll->viewport.get()
                                                               : dynamic_cast<engine::RectTransform*>(_scroll->transform()))
                                          : nullptr;
    if (view) view->GetWorldCorners(_scrollViewCorners);
}

void BoxView::Start() { StartCoroutine(coStart(), "coStart"); }

engine::Sequence BoxView::coStart() {
    Init();
    // The menu reads the catalogue in its own first step: by the next frame it is there.
    co_yield nullptr;
    // A catalogue handed over through SetConfig before this point wins; next comes the menu's, and
    // the file is read only when there is neither.
    if (!_cfg) {
        if (_menu && _menu->config()) {
            // A copy, so that this view and the menu do not share one catalogue object.
            SetConfig(std::make_shared<KavrinCfg>(*_menu->config()));
        } else {
            auto cfg = std::make_shared<KavrinCfg>();
            const std::string path = GameData() + "Kavrin.json";
            if (auto node = Menu::LoadJSON(path)) {
                try {
                    NodeToObject(*cfg, node.get());
                } catch (const std::exception& e) {
                    engine::Log::Error(path + ": " + e.what());
                    // The exception may come halfway through the filling, so the partly filled
                    // object is replaced by a fresh one.
                    cfg = std::make_shared<KavrinCfg>();
                }
            }
            SetConfig(cfg);
        }
    }
    Refill();
}

void BoxView::OnEnable() {
    // Hidden while the language changed: catch up when shown again.
    if (_filled && _filledLocale != Nolvarine::LocaleGlobals::locale()) Refill();
}

void BoxView::OnLocaleChanged() {
    // Before the first fill there is nothing to redo: coStart fills the list later in the locale
    // of that moment.
    if (_filled) Refill();
}

void BoxView::Refill() {
    // The order matters: FillBoxes makes the items but does not place them, and leaves _boxIndex
    // alone. LanguageSelected then runs Reset, which sets every box's position, clears the open
    // box and sizes the list.
    FillBoxes();
    LanguageSelected();
}

// Only stores the catalogue; the boxes on the screen follow with the next FillBoxes.
void BoxView::SetConfig(std::shared_ptr<KavrinCfg> cfg) { _cfg = std::move(cfg); }

bool BoxView::IsBoxShown(const BoxCfg& box, const std::string& locale) {
    if (!box.visible) return false;
    // A box for en and fr is hidden in de when hideIfNotLocalized is set; without that flag its
    // languages do not matter here.
    return !box.hideIfNotLocalized || Contains(box.languages, locale);
}

bool BoxView::IsBoxSoon(const BoxCfg& box, const std::string& locale) { return Contains(box.soonLanguages, locale); }

void BoxView::FillBoxes() {
    Init();
    // Whatever ran belongs to the old boxes.
    StopAnimations();
    // The cells go first, together with the queue that reads their covers, then the boxes.
    DestroyAdventureItems();
    for (auto& item : _boxItems)
        if (item) engine::Object::DestroyImmediate(item->gameObject());
    // StopAnimations above finds the fades by counting _boxItems, so the list may only be emptied
    // after it.
    _boxItems.clear();
    _boxes.clear();

    const std::string locale = Nolvarine::LocaleGlobals::locale();
    if (_cfg && boxPrefab && boxRoot) {
        for (const BoxCfg& box : _cfg->boxes) {
            // A skipped box takes no index: indices count the boxes shown, not those in the
            // catalogue. If the second of three is hidden, the third gets index 1.
            if (!IsBoxShown(box, locale)) continue;
            engine::GameObject* go = engine::Instantiate(boxPrefab, boxRoot->transform());
            BoxItem* item = go ? go->GetComponent<BoxItem>() : nullptr;
            if (!item) {
                engine::Log::Error("the box template has no BoxItem");
                if (go) engine::Object::DestroyImmediate(go);
                // Every box comes from the same template, so the next one would fail in the same
                // way.
                break;
            }
            go->name = "Box_" + box.ID;
            go->transform()->localScale = {1, 1, 1};
            if (item->title) item->title->text = BoxName(box);
            if (item->soon) item->soon->gameObject()->SetActive(IsBoxSoon(box, locale));
            if (item->cover) {
                // Each box fades on its own.
                auto mat = greyedMaterial ? std::make_shared<engine::Material>(*greyedMaterial)
                                          : std::make_shared<engine::Material>("UI/Grayscale");
                mat->SetFloat(kGrey, 0);
                item->cover->material = mat;
                if (auto art = BoxArt(box)) {
                    item->cover->sprite = art;
                    item->cover->color = {1, 1, 1, 1};
                }
                // Pictures inside the cover grey with it.
                for (engine::Image* img : item->cover->gameObject()->GetComponentsInChildren<engine::Image>(true))
                    img->material = mat;
            }
            // _boxes and _boxItems grow together and only for a finished item, so one index is
            // good for both. The button receives that index, the new size less one.
            _boxes.push_back(box);
            _boxItems.emplace_back(item);
            SetupBoxButton(item->button, static_cast<int>(_boxItems.size()) - 1);
        }
    }
    // Set even when no box was made, so a later change of language still tries again. The locale
    // is the one read at the top, which OnEnable compares with the current one.
    _filled = true;
    _filledLocale = locale;
}

void BoxView::SetupBoxButton(engine::Button* bt, int boxIndex) {
    if (!bt) return;
    // The listener holds a Ref, so a click after the view is gone does nothing.
    engine::Ref<BoxView> self(this);
    bt->onClick.AddListener([self, boxIndex] {
        if (self) self->BoxSelected(boxIndex);
    });
}

// True from the tap until the whole chain is over. coOpenBox and coCloseBox clear _routine at
// their ends, and StopAnimations clears it when the chain is cut short.
bool BoxView::busy() const { return _routine.valid() && !_routine.IsDone(); }

// ---- touching a box --------------------------------------------------------

void BoxView::BoxSelected(int index) {
    // A tap during an opening or a closing is dropped, not kept for later.
    if (busy()) return;
    if (index < 0 || index >= static_cast<int>(_boxes.size())) return;
    if (_boxes[static_cast<size_t>(index)].adventures.empty()) return;

    // Nothing is open: the index and the copy of the box are set before the coroutine starts,
    // because coSetupAdventureView and IsAvailable read them.
    if (_boxIndex == -1) {
        _boxIndex = index;
        _box = std::make_shared<BoxCfg>(_boxes[static_cast<size_t>(index)]);
        DimBoxes(true, index);
        _routine = StartCoroutine(coSetupAdventureView(), kAnim);
    } else if (_boxIndex == index) {
        // The open box was tapped again. coCloseBox needs the old index to know which boxes had
        // moved down, and _boxIndex is already -1 when it runs.
        int previous = _boxIndex;
        _box = nullptr;
        _boxIndex = -1;
        DimBoxes(false, -1);
        _routine = StartCoroutine(coCloseBox(previous, false), kAnim);
    } else {
        // Another box was tapped: with box 1 open and box 3 tapped, _boxIndex becomes 3 at once
        // while coCloseBox(1, true) brings box 2 and the later ones back up and then opens box 3.
        int previous = _boxIndex;
        _boxIndex = index;
        _box = std::make_shared<BoxCfg>(_boxes[static_cast<size_t>(index)]);
        DimBoxes(true, index);
        _routine = StartCoroutine(coCloseBox(previous, true), kAnim);
    }
}

bool BoxView::CloseOpenBox() {
    if (_boxIndex < 0) return false;
    // Closing is the same as a second tap on the open box. The result is true even while an
    // animation holds the tap back, so the caller learns that a box is open or opening, not that
    // the closing has begun.
    if (!busy()) BoxSelected(_boxIndex);
    return true;
}

// Fades the boxes to grey, or back to colour, except the one at excludeBoxIndex; -1 leaves none
// out.
void BoxView::DimBoxes(bool dim, int excludeBoxIndex) {
    for (int i = 0; i < static_cast<int>(_boxItems.size()); ++i) {
        BoxItem* item = _boxItems[static_cast<size_t>(i)].get();
        // A box announced as coming soon, or one that cannot be touched, keeps its look.
        if (!item || item->isSoon() || !item->button || !item->button->interactable) continue;
        if (i == excludeBoxIndex) {
            if (dim) {
                // The chosen box gets its colour at once. Its own fade has to stop first, or the
                // next step of it would write over the 0.
                StopCoroutine("dim" + std::to_string(i));
                if (item->cover && item->cover->material) item->cover->material->SetFloat(kGrey, 0);
                Dirty();
            }
            continue;
        }
        // A new fade replaces one still running on the same box.
        StopCoroutine("dim" + std::to_string(i));
        StartCoroutine(coDimBox(i, dim), "dim" + std::to_string(i));
    }
}

engine::Sequence BoxView::coDimBox(int index, bool on) {
    BoxItem* item = _boxItems[static_cast<size_t>(index)].get();
    if (!item || !item->cover || !item->cover->material) co_return;
    std::shared_ptr<engine::Material> mat = item->cover->material;
    // Starts from the present grey rather than from 0 or 1, so a fade that replaces another does
    // not jump: one stopped at 0.4 on its way to 1 returns to 0 from 0.4.
    const float from = GreyOf(item->cover.get());
    engine::Sequence tween = Nolvarine::Tween::coTweenLerp(
        1.0f, from, on ? 1.0f : 0.0f,
        [mat](float v) {
            mat->SetFloat(kGrey, v);
            Dirty();
        },
        &Nolvarine::Tween::easeInOutCubic);
    co_yield std::move(tween);
}

// ---- the grid ----------------------------------------------------------------

bool BoxView::IsAvailable(const AdventureCfg& cfg) const {
    // In a box marked as coming soon no adventure is available, whatever its own languages say.
    // Otherwise the offer for the current locale decides.
    if (_box && _boxIndex >= 0 && _boxIndex < static_cast<int>(_boxItems.size())) {
        BoxItem* item = _boxItems[static_cast<size_t>(_boxIndex)].get();
        if (item && item->isSoon()) return false;
    }
    return OfferOf(cfg, Nolvarine::LocaleGlobals::locale()) == AdventureOffer::Playable;
}

std::string BoxView::TitleOf(const AdventureCfg& cfg) const {
    return AdventureTitle(&cfg, cfg.ID, Nolvarine::LocaleGlobals::locale());
}

// Prepares the chosen box before it unfolds: reads its adventures, sizes the grid, makes the first
// cells, then runs coOpenBox inside the same chain so that busy() stays true throughout.
engine::Sequence BoxView::coSetupAdventureView() {
    _adventureNames.clear();
    const std::string locale = Nolvarine::LocaleGlobals::locale();
    _adventures.clear();
    if (_box) {
        for (const std::string& id : _box->adventures) {
            if (id == kTutoFolder) continue;  // the tutorial has its own entry
            auto cfg = LoadAdventure(id);
            if (!cfg) continue;
            // Hidden adventures get no cell and leave no gap. Others that are not playable stay in
            // the list, and MakeCell greys them.
            if (OfferOf(*cfg, locale) == AdventureOffer::Hidden) continue;
            _adventures.push_back(cfg);
        }
    }
    const int n = static_cast<int>(_adventures.size());

    if (adventureView) {
        if (auto* bg = adventureView->gameObject()->GetComponent<engine::Image>()) {
            // A single adventure sits in the middle column, so black fills the empty ones on both
            // sides of it.
            bg->color = n == 1 ? engine::Color{0, 0, 0, 1} : engine::Color{0, 0, 0, 0};
            bg->SetAllDirty();
        }
    }

    DestroyAdventureItems();
    // Rows are rounded up: 4 adventures give 4/3, so 2 rows, and 7 give 3.
    _adventureHeight = std::ceil(static_cast<float>(n) / 3.0f) * _adventureDefaultHeight;
    // The last box has nothing below it, so its grid gets room for the shadow.
    // UpdateScrollViewHeight takes the same amount off again, and the two must stay in step.
    if (_boxIndex == static_cast<int>(_boxItems.size()) - 1) _adventureHeight += shadowHeight;
    if (adventureRoot) adventureRoot->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, _adventureHeight);
    // Only the cells on the screen are made (and their covers read); the
    // others are made as the list scrolls to them (see ShowVisibleCells).
    if (adventureView && _boxIndex >= 0 && _boxIndex < static_cast<int>(_boxItems.size()) && _boxItems[static_cast<size_t>(_boxIndex)] &&
        _boxItems[static_cast<size_t>(_boxIndex)]->trans)
        adventureView->anchoredPosition = {0, std::floor(_boxItems[static_cast<size_t>(_boxIndex)]->trans->anchoredPosition.y - boxDelta)};
    // ShowVisibleCells compares world corners, so the layout is brought up to date after the new
    // height and position.
    engine::Canvas::ForceUpdateCanvases();
    // No covers are started here: coLoadCovers below reads those of the first cells one after
    // another.
    ShowVisibleCells(false);
    Dirty();
    // Pictures of the content folder, when the adventure brings its own.
    StartCoroutine(coLoadCovers(), "coLoadCovers");

    co_yield engine::WaitForSeconds(0.25f);
    engine::Sequence open = coOpenBox();
    co_yield std::move(open);
}

// Builds the cell of adventure i; null when the template lacks an AdventureItem or its trans.
// ShowVisibleCells, its caller, has already checked adventurePrefab and adventureRoot.
AdventureItem* BoxView::MakeCell(int i) {
    const AdventureCfg& cfg = *_adventures[static_cast<size_t>(i)];
    engine::GameObject* go = engine::Instantiate(adventurePrefab, adventureRoot->transform());
    AdventureItem* item = go ? go->GetComponent<AdventureItem>() : nullptr;
    if (!item || !item->trans) {
        engine::Log::Error("the adventure template has no AdventureItem");
        if (go) engine::Object::DestroyImmediate(go);
        return nullptr;
    }
    const int n = static_cast<int>(_adventures.size());
    go->name = "Adventure_" + cfg.ID;
    go->transform()->localScale = {1, 1, 1};
    const engine::Rect r = item->trans->rect();
    // From now on ShowVisibleCells counts rows by this measured height instead of the view's
    // starting height.
    _cellHeight = r.height;
    const int column = n == 1 ? 1 : i % 3;  // a single adventure sits in the middle
    // Cells run left to right and then down, with y negative below the top: i = 4 is column 1, row
    // 1, one width to the right and one height down.
    item->trans->anchoredPosition = {r.width * static_cast<float>(column), -r.height * static_cast<float>(i / 3)};
    if (item->title) item->title->text = TitleOf(cfg);
    engine::Ref<BoxView> self(this);
    if (item->playButton)
        item->playButton->onClick.AddListener([self] {
            // The listener carries no index; AdventureSelected finds the cell from the event
            // system's selected object.
            if (self) self->AdventureSelected();
        });
    if (item->difficultyImage) {
        // A difficulty outside the sprite list, or one whose sprite is null, hides the image
        // instead of showing a wrong one.
        const bool known = cfg.difficulty >= 0 && cfg.difficulty < static_cast<int>(difficultySprites.size()) &&
                           difficultySprites[static_cast<size_t>(cfg.difficulty)];
        item->difficultyImage->sprite = known ? difficultySprites[static_cast<size_t>(cfg.difficulty)] : nullptr;
        item->difficultyImage->SetEnabled(known);
    }
    item->coverName = cfg.ID;
    if (item->cover) {
        // No built-in cover is usual (a black tile): not worth a line per cell.
        auto sprite = engine::Resources::FindFile("Covers/" + cfg.ID, {"png", "jpg", "jpeg"})
                          ? engine::Sprite::Load("Covers/" + cfg.ID)
                          : nullptr;
        item->cover->sprite = sprite;
        item->cover->color = sprite ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
        auto mat = greyedMaterial ? std::make_shared<engine::Material>(*greyedMaterial)
                                  : std::make_shared<engine::Material>("UI/Grayscale");
        // The grey is only the look. AdventureSelected asks IsAvailable again when the cell is
        // pressed.
        mat->SetFloat(kGrey, IsAvailable(cfg) ? 0.0f : 1.0f);
        item->cover->material = mat;
        item->cover->SetAllDirty();
    }
    return item;
}

// The rows of the grid that lie on the screen (or one row off it) get
// their cells; cells two rows or more off the screen go. A box of a
// thousand adventures then costs what a screenful of them costs.
void BoxView::ShowVisibleCells(bool loadCovers) {
    const int n = static_cast<int>(_adventures.size());
    if (n == 0 || !adventurePrefab || !adventureRoot) return;
    // Whole-number rounding up: 7 adventures give 9 / 3 = 3 rows. Without a view to compare with,
    // all the rows count as visible.
    const int rows = (n + 2) / 3;
    int first = 0, last = rows - 1;
    engine::RectTransform* view = _scroll ? (_scroll->viewport ? _scroll->viewport.get()
                                                               : dynamic_cast<engine::RectTransform*>(_scroll->transform()))
                                          : nullptr;
    const float cellHeight = _cellHeight > 0 ? _cellHeight : _adventureDefaultHeight;
    if (view && cellHeight > 0) {
        engine::Vector3 viewCorners[4], rootCorners[4];
        view->GetWorldCorners(viewCorners);
        adventureRoot->GetWorldCorners(rootCorners);
        const float rootHeight = adventureRoot->rect().height;
        // World units of one row: the grid's own scale on the screen.
        const float unit = rootHeight > 0 ? (rootCorners[1].y - rootCorners[0].y) / rootHeight : _canvasScale;
        const float row = cellHeight * (unit > 0 ? unit : 1);
        const float top = rootCorners[1].y;
        // World y grows upwards, so the distance from the grid's top down to the view's top tells
        // how many rows have scrolled past. With rows of 100 and a distance of 250, that is row 2,
        // less one spare row: 1.
        first = std::clamp(static_cast<int>(std::floor((top - viewCorners[1].y) / row)) - 1, 0, rows - 1);
        // The same for the view's bottom edge: 550 below the grid's top is row 5, plus one spare
        // row: 6, or the last row if there are fewer.
        last = std::clamp(static_cast<int>(std::floor((top - viewCorners[0].y) / row)) + 1, 0, rows - 1);
    }
    // Cells far off the screen go; the rest stay in index order.
    std::vector<engine::Ref<AdventureItem>> kept;
    std::vector<int> keptIndex;
    for (size_t k = 0; k < _adventureItems.size(); ++k) {
        const int row = _itemIndex[k] / 3;
        // Cells are kept one row beyond the range in which they are made: with rows 1 to 6 wanted,
        // those in rows 0 to 7 stay. Scrolling to and fro across a row's edge then does not
        // destroy and rebuild it each time.
        if (_adventureItems[k] && row >= first - 1 && row <= last + 1) {
            kept.push_back(_adventureItems[k]);
            keptIndex.push_back(_itemIndex[k]);
        } else if (_adventureItems[k]) {
            engine::Object::DestroyImmediate(_adventureItems[k]->gameObject());
        }
    }
    std::vector<engine::Ref<AdventureItem>> items;
    std::vector<int> indices;
    size_t k = 0;
    bool made = false;
    // The walk has to cover kept cells outside the wanted rows as well. keptIndex is ascending, so
    // its first and last entries are its extremes.
    const int from = std::min(first * 3, keptIndex.empty() ? first * 3 : keptIndex.front());
    const int to = std::max(std::min(n - 1, last * 3 + 2), keptIndex.empty() ? 0 : keptIndex.back());
    for (int i = from; i <= to; ++i) {
        // Merges kept and new cells in ascending order, so that _adventureItems and _itemIndex
        // stay parallel and sorted, which the next call relies on.
        if (k < keptIndex.size() && keptIndex[k] == i) {
            items.push_back(kept[k]);
            indices.push_back(i);
            ++k;
            continue;
        }
        // A gap in one of the outer rows, where cells are kept but not made.
        if (i / 3 < first || i / 3 > last) continue;
        AdventureItem* item = MakeCell(i);
        if (!item) break;
        made = true;
        // A cell made while scrolling reads its cover by itself, since coLoadCovers walks only the
        // cells that existed when it started.
        if (loadCovers) item->StartCoroutine(item->coLoadCover(), "coLoadCover");
        items.emplace_back(item);
        indices.push_back(i);
    }
    _adventureItems = std::move(items);
    _itemIndex = std::move(indices);
    if (made || kept.size() != _itemIndex.size()) Dirty();
}

void BoxView::Update() {
    // A scroll, an opening box or a new window size may bring other rows on.
    if (_adventures.empty() || _adventureItems.empty() || !adventureRoot) return;
    engine::Vector3 corners[4];
    adventureRoot->GetWorldCorners(corners);
    const engine::Vector2 at{corners[1].x, corners[1].y};
    // The grid's top-left corner and the screen's height stand for all that moves rows in or out;
    // while both are unchanged, a frame costs only the reading of the corners.
    if (at == _cellsShownAt && engine::Screen::height == _cellsShownForHeight) return;
    _cellsShownAt = at;
    _cellsShownForHeight = engine::Screen::height;
    ShowVisibleCells(true);
}

engine::Sequence BoxView::coLoadCovers() {
    // Walks a copy, because ShowVisibleCells replaces _adventureItems while this waits. Cells
    // destroyed before their turn show as empty Refs and are passed over.
    std::vector<engine::Ref<AdventureItem>> items = _adventureItems;
    for (auto& item : items) {
        if (!item) continue;
        engine::Sequence one = item->coLoadCover();
        co_yield std::move(one);
        co_yield nullptr;
    }
}

void BoxView::DestroyAdventureItems() {
    // The queue works on these cells, so it stops before they go.
    StopCoroutine("coLoadCovers");
    for (auto& item : _adventureItems)
        if (item) engine::Object::DestroyImmediate(item->gameObject());
    _adventureItems.clear();
    _itemIndex.clear();
    // A place no grid will have, so that Update's comparison fails and the next grid is checked on
    // its first frame.
    _cellsShownAt = {-1e9f, -1e9f};
}

void BoxView::StopAnimations() {
    StopCoroutine(kAnim);
    StopCoroutine("coLoadCovers");
    for (size_t i = 0; i < _boxItems.size(); ++i) StopCoroutine("dim" + std::to_string(i));
    // Cleared by hand because a stopped chain never reaches the line that does it, and busy() must
    // let the next tap through.
    _routine = engine::Coroutine();
}

void BoxView::SetViewHeight(float h) {
    if (!adventureView) return;
    adventureView->sizeDelta.y = h;
    Dirty();
}

// ---- opening and closing -----------------------------------------------------

engine::Sequence BoxView::coOpenBox() {
    // The list grows to its full height before anything is measured or moved, so there is room to
    // scroll to the grid.
    UpdateScrollViewHeight(true);
    engine::Canvas::ForceUpdateCanvases();
    MeasureView();
    BoxItem* box = _boxIndex >= 0 && _boxIndex < static_cast<int>(_boxItems.size())
                       ? _boxItems[static_cast<size_t>(_boxIndex)].get()
                       : nullptr;
    if (adventureView && box && box->trans) {
        adventureView->gameObject()->SetActive(true);
        adventureView->anchoredPosition = {0, std::floor(box->trans->anchoredPosition.y - boxDelta)};
        // The view is folded, set to its full height and folded again just to read where its
        // corners will be. No yield lies between these steps, so the animation below still starts
        // from 0.
        SetViewHeight(0);
        box->trans->GetWorldCorners(_boxCorners);
        SetViewHeight(_adventureHeight);
        adventureView->GetWorldCorners(_adventureCorners);
        SetViewHeight(0);
    }
    co_yield engine::WaitForSeconds(0.25f);

    engine::Ref<engine::RectTransform> content = _scroll ? _scroll->content : engine::Ref<engine::RectTransform>();
    if (content && box) {
        // How far the list must move, in its own units. Say the view spans 100 to 900 in the
        // world, the grid 750 down to -100, and the canvas scale is 2: the bottom lacks 200, but
        // the first row has only 150 to rise, so dy is 75. If the grid fits but the box's top lies
        // 60 above the view, dy is -30.
        float dy = 0;
        // Corners: 0 bottom-left, 1 top-left. World y grows upwards.
        // The grid's bottom comes up into view, but never its first row out
        // of it: a box taller than the screen opens on its first rows.
        if (_adventureCorners[0].y < _scrollViewCorners[0].y)
            dy = std::min(_scrollViewCorners[0].y - _adventureCorners[0].y,
                          std::max(0.0f, _scrollViewCorners[1].y - _adventureCorners[1].y)) / _canvasScale;
        else if (_boxCorners[1].y > _scrollViewCorners[1].y)
            dy = -(_boxCorners[1].y - _scrollViewCorners[1].y) / _canvasScale;
        if (dy != 0) {
            const engine::Vector2 from = content->anchoredPosition;
            StartCoroutine(Nolvarine::Tween::coTweenLerp(
                0.5f, from, from + engine::Vector2{0, dy},
                [content](engine::Vector2 p) {
                    if (content) content->anchoredPosition = p;
                    Dirty();
                },
                &Nolvarine::Tween::easeInOutCubic),
                kAnim);
        }
    }

    engine::Ref<BoxView> self(this);
    engine::Coroutine last = StartCoroutine(Nolvarine::Tween::coTweenLerp(
        0.5f, 0.0f, _adventureHeight,
        [self](float h) {
            if (self) self->SetViewHeight(h);
        },
        &Nolvarine::Tween::easeInOutCubic),
        kAnim);
    // The boxes below go down over the same time and along the same curve as the view unfolds, so
    // they stay at its lower edge.
    for (int i = _boxIndex + 1; i < static_cast<int>(_boxItems.size()); ++i)
        last = StartCoroutine(coMoveBox(i, -_adventureHeight), kAnim);
    // Waiting for the last one is enough: the view and the boxes start together and take 0.5
    // seconds each.
    co_yield last;
    _routine = engine::Coroutine();
}

// Moves by a distance, not to a place: opening passes -_adventureHeight and closing passes it back
// positive. The two cancel only if _adventureHeight is not changed in between.
engine::Sequence BoxView::coMoveBox(int index, float dy) {
    engine::Ref<engine::RectTransform> t = _boxItems[static_cast<size_t>(index)] ? _boxItems[static_cast<size_t>(index)]->trans
                                                                                 : engine::Ref<engine::RectTransform>();
    if (!t) co_return;
    const engine::Vector2 from = t->anchoredPosition;
    engine::Sequence tween = Nolvarine::Tween::coTweenLerp(
        0.5f, from, from + engine::Vector2{0, dy},
        [t](engine::Vector2 p) {
            if (t) t->anchoredPosition = p;
            Dirty();
        },
        &Nolvarine::Tween::easeInOutCubic);
    co_yield std::move(tween);
}

// boxIndex is the box being closed; _boxIndex already holds the next one or -1, so it must not be
// used for the boxes to move.
engine::Sequence BoxView::coCloseBox(int boxIndex, bool openNewBox) {
    engine::Ref<BoxView> self(this);
    engine::Coroutine last = StartCoroutine(Nolvarine::Tween::coTweenLerp(
        0.5f, _adventureHeight, 0.0f,
        [self](float h) {
            if (self) self->SetViewHeight(h);
        },
        &Nolvarine::Tween::easeInOutCubic),
        kAnim);
    UpdateScrollViewHeight(false);
    for (int i = boxIndex + 1; i < static_cast<int>(_boxItems.size()); ++i)
        last = StartCoroutine(coMoveBox(i, _adventureHeight), kAnim);
    co_yield last;

    if (adventureView) adventureView->gameObject()->SetActive(false);
    // Only now, so that the cells are still there to be seen while the view folds.
    DestroyAdventureItems();
    // Going on inside the same coroutine keeps busy() true until coOpenBox clears _routine;
    // without a new box it is cleared here.
    if (openNewBox) {
        engine::Sequence setup = coSetupAdventureView();
        co_yield std::move(setup);
    } else {
        _routine = engine::Coroutine();
    }
}

void BoxView::UpdateScrollViewHeight(bool boxOpened) {
    engine::RectTransform* content = _scroll ? _scroll->content.get() : nullptr;
    if (!content) return;
    float height = 0;
    // One height serves for all, as the boxes come from one template: 5 boxes of 200 make 1000,
    // and an open grid of 400 makes 1400.
    if (!_boxItems.empty() && _boxItems[0] && _boxItems[0]->trans)
        height = _boxItems[0]->trans->rect().height * static_cast<float>(_boxItems.size());
    if (boxOpened) {
        height += _adventureHeight;
        // For the last box _adventureHeight already includes the shadow, so 420 with a shadow of
        // 20 adds 400, as it would for any other box.
        if (_boxIndex == static_cast<int>(_boxItems.size()) - 1) height -= shadowHeight;
    }
    content->sizeDelta = {0, height};
    Dirty();
}

void BoxView::Reset() {
    Init();
    // Nothing of an open or closing box may keep moving things afterwards.
    StopAnimations();
    // Closes everything at once, without animation. It also gives freshly made boxes their first
    // places, so FillBoxes needs it afterwards.
    _boxIndex = -1;
    _box = nullptr;
    if (_scroll && _scroll->content) _scroll->content->anchoredPosition = {0, 0};
    for (size_t i = 0; i < _boxItems.size(); ++i) {
        BoxItem* item = _boxItems[i].get();
        if (!item) continue;
        // Absolute places, whatever an interrupted animation left: with a boxDelta of 200, box 3
        // goes to -600.
        if (item->trans) item->trans->anchoredPosition = {0, -static_cast<float>(i) * boxDelta};
        if (item->cover && item->cover->material) item->cover->material->SetFloat(kGrey, 0);
    }
    if (!_adventureItems.empty() || (adventureView && adventureView->gameObject()->activeSelf())) {
        if (adventureView) adventureView->gameObject()->SetActive(false);
        DestroyAdventureItems();
    }
    UpdateScrollViewHeight(false);
}

// ---- choices -------------------------------------------------------------------

void BoxView::TutoSelected() {
    // _tuto is null when Init could not read the tutorial.
    if (_tuto) LaunchAdventure(_tuto);
}

void BoxView::AdventureSelected() {
    engine::GameObject* selected = engine::EventSystem::selectedObject();
    if (!selected) return;
    // The selected object may be a button inside the cell, so the search goes up through its
    // parents.
    AdventureItem* item = selected->GetComponentInParent<AdventureItem>();
    if (!item) return;
    for (size_t k = 0; k < _adventureItems.size() && k < _itemIndex.size(); ++k) {
        if (_adventureItems[k].get() != item) continue;
        // A cell's place in _adventureItems is not its adventure's number: after scrolling, the
        // first cell held may be adventure 3, and _itemIndex tells which.
        const size_t i = static_cast<size_t>(_itemIndex[k]);
        if (i >= _adventures.size()) return;
        std::shared_ptr<AdventureCfg> cfg = _adventures[i];
        // A grey cell is not playable yet, whether for its language or its box.
        if (!IsAvailable(*cfg)) {
            const std::string text = Nolvarine::LocalizationManager::instance()["coming_soon"].value_or("");
            if (alertDialog) alertDialog(text);
            return;
        }
        LaunchAdventure(cfg);
        return;
    }
}

void BoxView::LaunchAdventure(std::shared_ptr<AdventureCfg> adventure) {
    if (!adventure) return;
    // One choice per menu: a second tap while the cover fades in must not restart the change.
    if (_launching) return;
    _launching = true;
    // The callback gets the choice before the scene change is asked for.
    if (Menu::onLaunchAdventure) Menu::onLaunchAdventure(adventure->ID, adventure);
    SceneFader::LoadScene("Adventure", 1);
}

void BoxView::LanguageSelected() {
    // A language change also closes an open box and scrolls the list to its top, even when there
    // is no tutorial title to translate.
    Reset();
    if (!tutoTitle || !_tuto) return;
    tutoTitle->text = TitleOf(*_tuto);
    tutoTitle->SetAllDirty();
}

}  // namespace kavrin
