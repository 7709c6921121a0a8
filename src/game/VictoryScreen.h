#pragma once
// The end of a game: victory music, the adventure's cover, the statistics and
// two to five stars; the picture of the result can be shared.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace kavrin {

class Adventure;
class StoryStrip;

class VictoryScreen : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Image>> starImages;
    engine::Ref<engine::Image> coverImage;
    engine::Ref<engine::Text> penaltyText, codeText, hintText, machineText, timeText;
    engine::Ref<engine::Text> trapText;  // the minutes trap codes took (optional)
    // "Our game": the timeline as a strip, and the line that names the
    // adventure, the mode and the date in the shared picture (both optional).
    engine::Ref<StoryStrip> strip;
    engine::Ref<engine::Text> gameText;
    engine::Ref<engine::GameObject> notSharedRoot;
    int maxPictureHeight = 800;
    std::function<int()> OnComputeBaseScore;
    // Where the shared picture went (filled from the share bridge's report),
    // and the button that shows that folder (shown once a picture was saved there).
    engine::Ref<engine::Text> shareInfoText;
    engine::Ref<engine::GameObject> openFolderButton;

    void Awake() override;
    void OnDestroy() override;

    void Show(int evalEnd);
    void ComputeScore(int evalBase);
    void OnQuit();
    void OnButtonShare();
    void AndroidSharingDone(const std::string& message);
    void OnOpenFolder();
    const std::string& savedFolder() const { return _savedFolder; }

    int eval() const { return _eval; }
    bool sharingDone() const { return _sharingDone; }
    bool sharing() const { return _sharing; }

    // "mm:ss" of the elapsed playing time (minutes may exceed 59).
    static std::string TimeText(double elapsedSeconds);
    // "Title · mode · 2025-03-14": what the shared picture says of the game.
    static std::string GameLine(const std::string& title, const std::string& mode, double wallSeconds);
    // The shared picture's size for a screen, with the height limit (0: none).
    static void PictureSize(int screenWidth, int screenHeight, int maxHeight, int& width, int& height);
    static std::string PicturePath();
    // Area-averaged RGBA scaling (rows kept in their order).
    static std::vector<uint8_t> ScaleDown(const std::vector<uint8_t>& rgba, int sw, int sh, int dw, int dh);

private:
    Adventure* adventure();
    void FillStatistics();
    void ReportGameOver();
    bool CapturePicture(const std::string& path, int width, int height);
    engine::Sequence coQuit();
    engine::Sequence coShare();

    int _eval = 0;
    engine::Ref<Adventure> _adventure;
    bool _sharingDone = false;
    bool _sharing = false;
    int _messageId = 0;
    std::string _savedFolder;
};

}  // namespace kavrin
