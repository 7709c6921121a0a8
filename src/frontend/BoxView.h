#pragma once
// The menu's browser of boxes: a scrollable stack of boxes; touching one
// opens it in place (the boxes below slide down and a grid of its
// adventures grows under it), touching it again closes it, touching another
// closes the open one and then opens the new one. Boxes other than the open
// one fade to grey. It also offers the tutorial and tells the players when an
// adventure is not yet available in their language.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/BoxCfg.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Sequence.h"
#include "localization/ILocalizedText.h"

namespace engine {
class Button;
class Material;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
}  // namespace engine

namespace kavrin {

struct AdventureCfg;
struct KavrinCfg;
class AdventureItem;
class BoxItem;
class Menu;

class BoxView : public engine::Behaviour, public Nolvarine::ILocalizedText {
public:
    // ---- set where the view is built ----
    engine::Template boxPrefab;        // root carries a BoxItem
    engine::Template adventurePrefab;  // root carries an AdventureItem
    engine::Ref<engine::RectTransform> boxRoot;
    engine::Ref<engine::RectTransform> adventureRoot;
    float boxDelta = 420;  // vertical distance between two boxes of the stack
    // Opens under a box and holds the grid; its image is the background.
    engine::Ref<engine::RectTransform> adventureView;
    float shadowHeight = 20;  // extra height under the last box when open
    engine::Ref<engine::Text> tutoTitle;
    std::vector<std::shared_ptr<engine::Sprite>> difficultySprites;  // by AdventureCfg::difficulty
    std::shared_ptr<engine::Material> greyedMaterial;  // "_GrayscaleAmount" 0 colour .. 1 grey
    std::shared_ptr<engine::Material> bluredMaterial;
    // Shows a message to the players (the scene's alert dialog). The dialog
    // belongs to the game screen's library, so the scene hands it over.
    std::function<void(const std::string&)> alertDialog;

    // ---- operations ----
    void Init();
    void SetConfig(std::shared_ptr<KavrinCfg> cfg);
    void SetupBoxButton(engine::Button* bt, int boxIndex);
    void BoxSelected(int index);
    // Closes the open box (the back key's level); false when none is open.
    bool CloseOpenBox();
    void TutoSelected();
    // Bound to every play button of the grid.
    void AdventureSelected();
    void LaunchAdventure(std::shared_ptr<AdventureCfg> adventure);
    void LanguageSelected();
    void Reset();
    void Close() {}
    engine::Sequence coLoadCovers();

    // Our filling rule: one box item per shown box of the catalogue, in
    // order. A box is shown when "visible", except that "hideIfNotLocalized"
    // hides it where its "languages" lack the current locale; "soonLanguages"
    // holding the locale marks it as coming soon.
    void FillBoxes();
    static bool IsBoxShown(const BoxCfg& box, const std::string& locale);
    static bool IsBoxSoon(const BoxCfg& box, const std::string& locale);

    // ---- read-only views (tests) ----
    int boxIndex() const { return _boxIndex; }
    bool busy() const;
    float adventureHeight() const { return _adventureHeight; }
    float adventureDefaultHeight() const { return _adventureDefaultHeight; }
    const std::vector<engine::Ref<BoxItem>>& boxItems() const { return _boxItems; }
    const std::vector<engine::Ref<AdventureItem>>& adventureItems() const { return _adventureItems; }
    const std::vector<std::shared_ptr<AdventureCfg>>& adventures() const { return _adventures; }
    const std::vector<BoxCfg>& boxes() const { return _boxes; }
    engine::ScrollRect* scroll() const { return _scroll.get(); }
    const AdventureCfg* tuto() const { return _tuto.get(); }

    void Start() override;
    void OnEnable() override;
    void Update() override;

    // Localized component: a language change re-applies the filling rule.
    std::vector<Nolvarine::LocalizationManager::Text> GetTexts() override { return {}; }
    void OnLocaleChanged() override;
    bool useThisText() const override { return _useThisText; }
    void SetUseThisText(bool value) override { _useThisText = value; }

private:
    engine::Sequence coStart();
    engine::Sequence coSetupAdventureView();
    engine::Sequence coOpenBox();
    engine::Sequence coCloseBox(int boxIndex, bool openNewBox);
    engine::Sequence coDimBox(int index, bool on);
    engine::Sequence coMoveBox(int index, float dy);
    void DimBoxes(bool dim, int excludeBoxIndex);
    void UpdateScrollViewHeight(bool boxOpened);
    void DestroyAdventureItems();
    AdventureItem* MakeCell(int index);
    void ShowVisibleCells(bool loadCovers);
    void StopAnimations();
    void SetViewHeight(float h);
    bool IsAvailable(const AdventureCfg& cfg) const;
    std::string TitleOf(const AdventureCfg& cfg) const;
    void Refill();

    Menu* _menu = nullptr;
    std::vector<engine::Ref<BoxItem>> _boxItems;
    int _boxIndex = -1;
    std::vector<engine::Ref<AdventureItem>> _adventureItems;  // the cells made, in index order
    std::vector<int> _itemIndex;                                 // the adventure each of them shows
    float _cellHeight = 0;
    engine::Vector2 _cellsShownAt{-1e9f, -1e9f};  // where the grid's top was when its cells were last chosen
    int _cellsShownForHeight = 0;
    float _adventureDefaultHeight = 0;
    float _adventureHeight = 0;
    engine::Ref<engine::ScrollRect> _scroll;
    void MeasureView();
    engine::Vector3 _scrollViewCorners[4];
    engine::Vector3 _boxCorners[4];
    engine::Vector3 _adventureCorners[4];
    float _canvasScale = 1;
    std::shared_ptr<KavrinCfg> _cfg;
    std::shared_ptr<BoxCfg> _box;
    std::shared_ptr<AdventureCfg> _tuto;
    std::vector<std::shared_ptr<AdventureCfg>> _adventures;
    std::vector<BoxCfg> _boxes;
    std::vector<std::string> _adventureNames;
    engine::Coroutine _routine;
    bool _initDone = false;
    bool _filled = false;
    std::string _filledLocale;
    bool _launching = false;
    bool _useThisText = false;
};

}  // namespace kavrin
