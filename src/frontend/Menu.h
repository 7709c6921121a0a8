#pragma once
// The menu scene's controller: the catalogue, the adventures offered with
// their localized titles, the title pictures, the menu music, the first-launch
// work, the hand-over to the game screen. It also owns the small synchronous
// file utilities other screens use to read content files.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "frontend/FileRequest.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
class AudioSource;
class AudioMixerSnapshot;
class Sprite;
class Texture2D;
class JsonNode;
}  // namespace engine

namespace kavrin {

struct AdventureCfg;
struct KavrinCfg;
class LanguageSelector;

class Menu : public engine::Behaviour {
public:
    struct AdventureButton {
        engine::Ref<engine::Button> button;
        std::string adventureID;             // folder under "{content}/GameData/"
        engine::Ref<engine::Text> titleText; // the localized title
        std::shared_ptr<AdventureCfg> cfg;   // loaded at menu start
    };

    // Hands the chosen adventure to the game screen (the scenes library sets
    // it: the game screen's statics live above the front end).
    static std::function<void(const std::string& folder, std::shared_ptr<AdventureCfg> cfg)> onLaunchAdventure;

    engine::Ref<engine::Image> titleImg;
    engine::Ref<engine::Image> subtitleImg;
    std::vector<AdventureButton> adventures;
    engine::Ref<engine::CanvasGroup> tutoHighlight;
    // Shown in place of the adventures when none of them could be read (no
    // content where the program looked, or only broken files): says where.
    engine::Ref<engine::Text> noAdventuresText;
    // Shows a message to the players (the scene's alert dialog): an adventure
    // not offered in this language answers "coming soon".
    std::function<void(const std::string&)> alertDialog;

    // Bound to the adventure buttons: starts the one the user selected.
    void AdventureSelected();
    void OnButtonLanguage();
    // The settings panel calls this after every language change.
    void OnLanguageSelected();
    // The settings panel calls this when the music preference changes.
    void EnableMusic(bool isOn);
    void FadeInMusic();
    void FadeOutMusic();

    // ---- file utilities (a path without "://" is read as "file://" + path) ----
    // Whole file, parsed; null for a missing/empty file (the error is logged).
    static std::shared_ptr<engine::JsonNode> LoadJSON(const std::string& jsonPath);
    // A sprite over the whole picture, pivot at its centre; null on error (logged).
    static std::shared_ptr<engine::Sprite> LoadImage(const std::string& imgPath);
    // Reads a picture into an existing texture; on error the texture is unchanged.
    static void LoadImageIntoTexture(const std::string& imgPath, engine::Texture2D* dstTex);
    // Starts a request advanced by a sequence on the menu; not async: done on
    // return. `text`: a JSON or text file, refused above the size limit.
    void LoadFile(const std::string& url, bool async, std::shared_ptr<FileRequest>& www, bool text = false);

    // Process-wide: true until the first menu start of the process has run.
    static bool _firstLaunch;
    // This menu is the first of the process (its start did the first-launch work).
    bool isFirstOfProcess() const { return _firstOfProcess; }

    void Awake() override;
    void Start() override;
    void Update() override;

    // Read-only views for tests and the box view.
    const KavrinCfg* config() const { return _cfg.get(); }
    engine::AudioSource* audio() const;

private:
    bool _firstOfProcess = false;
    engine::Sequence coStart();
    engine::Sequence coMusic();
    engine::Sequence coHighlightTuto();
    engine::Sequence coAdvance(std::shared_ptr<FileRequest> www, bool async);
    void LoadConfig();
    void UpdateTitle();
    void UpdateTexts();
    // Shows, greys or hides each entry by the one rule of where an adventure is offered.
    void UpdateOffers();
    bool NoneRead() const;
    void AdaptCanvasScaler();
    std::string TitleFor(const AdventureButton& entry, const std::string& locale) const;

    std::shared_ptr<KavrinCfg> _cfg;
    bool _launching = false;
    std::vector<engine::Color> _titleColors;  // each entry's title colour while playable
    engine::Ref<LanguageSelector> _languageSelector;
    engine::Ref<engine::AudioSource> _audio;
    engine::AudioMixerSnapshot* _audioDefaultSnapshot = nullptr;  // mixers outlive scenes
    engine::AudioMixerSnapshot* _audioMuteSnapshot = nullptr;
};

}  // namespace kavrin
