#include "game/VictoryScreen.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "content/AdventureCfg.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "frontend/SceneFader.h"
#include "game/Adventure.h"
#include "game/ChoiceDialog.h"
#include "game/GameText.h"
#include "game/History.h"
#include "game/StoryStrip.h"
#include "localization/LocaleGlobals.h"
#include "platform/Analytics.h"
#include "platform/NativeMessages.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"

namespace kavrin {
namespace {

// The bytes go to a ".tmp" file beside the target first, so the previous picture is not touched
// while they are being written.
bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string tmp = path + ".tmp";
    {
        // The inner scope closes the stream before the rename; some systems refuse to rename an
        // open file.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) std::filesystem::remove(tmp, ec);
    return !ec;
}

}  // namespace

Adventure* VictoryScreen::adventure() {
    if (!_adventure) _adventure = Adventure::Of(*this);
    return _adventure.get();
}

void VictoryScreen::Awake() {}

void VictoryScreen::OnDestroy() {
    // The registered callback captures this, so it must not outlive the screen. An id of 0 means
    // nothing is registered.
    if (_messageId) platform::NativeMessages::Unregister(_messageId);
    _messageId = 0;
}

std::string VictoryScreen::TimeText(double elapsedSeconds) {
    const long long s = static_cast<long long>(elapsedSeconds);  // truncated
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", s / 60, std::llabs(s % 60));
    return buf;
}

std::string VictoryScreen::GameLine(const std::string& title, const std::string& mode, double wallSeconds) {
    std::string line = title;
    if (!mode.empty()) line += " \u00b7 " + mode;
    // The date alone, as numbers every language reads (the time of day is the history's).
    return line + " \u00b7 " + History::DateText(wallSeconds).substr(0, 10);
}

// Keeps the screen's proportions and only ever shrinks: 1920 x 1080 with a maxHeight of 720 gives
// 1280 x 720. A maxHeight of 0 means no limit, and a screen height of 0 gives width 0, which
// coShare treats as a failure.
void VictoryScreen::PictureSize(int screenWidth, int screenHeight, int maxHeight, int& width, int& height) {
    height = screenHeight;
    if (maxHeight != 0 && maxHeight < height) height = maxHeight;
    width = screenHeight > 0 ? engine::Mathf::RoundToInt(static_cast<float>(screenWidth) / screenHeight * height) : 0;
}

std::string VictoryScreen::PicturePath() {
    // No data folder: no picture, rather than one left in whatever folder the app was started from.
    if (engine::Application::persistentDataPath.empty()) return {};
    return (std::filesystem::path(engine::Application::persistentDataPath) / "kavrin.jpg").string();
}

void VictoryScreen::Show(int evalEnd) {
    Adventure* adv = adventure();
    if (adv) adv->PlayMusic("ad0_victory.mp3", MusicType::Loop);
    if (coverImage && adv && adv->cfg) {
        coverImage->sprite = engine::Sprite::Load("Covers/" + adv->cfg->ID);
        // No cover for this adventure: show nothing rather than a blank square.
        coverImage->SetEnabled(coverImage->sprite != nullptr);
    }
    gameObject()->SetActive(true);

    ComputeScore(evalEnd == 0 ? 5 : evalEnd);
    FillStatistics();
    if (adv && adv->cfg) {
        const Timeline& story = adv->timeline();
        if (strip) strip->Show(story, *adv->cfg, adv->elapsedTime());
        if (gameText) {
            const std::string title = Tr("title");
            // The table's time in the players' language.
            const auto mode = time_mode::Parse(story.mode);
            gameText->text = GameLine(title.empty() ? adv->cfg->ID : title, mode ? time_mode::ShownName(*mode) : story.mode,
                                      story.date > 0 ? story.date : Timeline::wallClock());
        }
    }

    _eval = std::clamp(_eval, 2, 5);
    for (size_t i = 0; i < starImages.size(); ++i)
        if (starImages[i]) starImages[i]->SetEnabled(static_cast<int>(i) < _eval);
    ReportGameOver();
}

void VictoryScreen::ComputeScore(int evalBase) {
    if (OnComputeBaseScore) evalBase = OnComputeBaseScore();
    _eval = evalBase;
    Adventure* adv = adventure();
    if (!adv || !adv->cfg) return;
    const AdventureCfg& cfg = *adv->cfg;
    // Extra time the players never found is taken off their budget, which
    // stretches with the table's time like the countdown. Without a time
    // limit no star depends on the time.
    double budget = cfg.totalTime;
    if (cfg.codes)
        for (const CodeCfg& c : *cfg.codes)
            if (c.type == CodeType::Extra && !c.Used()) budget -= 60.0 * c.extraNumber;
    budget *= time_mode::Scale(adv->timeMode());
    if (cfg.scoreOvertime && adv->timeMode() != TimeMode::Untimed && adv->elapsedTime() > budget) _eval -= 1;
    if (cfg.scoreHints)
        for (int t : *cfg.scoreHints)
            if (adv->requestedHintCount() >= t) _eval -= 1;
}

void VictoryScreen::FillStatistics() {
    Adventure* adv = adventure();
    if (!adv) return;
    auto set = [](const engine::Ref<engine::Text>& t, const std::string& s) {
        if (t) t->text = s;
    };
    // Every minute the countdown lost, under what took it, with how often.
    const Adventure::MinutesLost& lost = adv->minutesLost();
    int wrongCodes = adv->codePenaltyCount() - adv->trapCount(), wrongMinutes = lost.wrongCodes;
    if (!trapText) {  // a screen without the row: traps count with the codes
        wrongCodes = adv->codePenaltyCount();
        wrongMinutes += lost.traps;
    }
    const int traps = adv->trapCount(), penalties = adv->penaltyCount(), machineErrors = adv->machineErrorCount();
    if (adv->timerMode() == TimerMode::Normal) {
        const std::string m = Tr("score_minute");
        // In the mode's minutes: what the countdown lost.
        auto line = [&m, adv](int minutes, int count) {
            return Format("{0} {1} ({2})", {time_mode::MinutesNumber(adv->ScaledMinutes(minutes)), m, std::to_string(count)});
        };
        set(codeText, line(wrongMinutes, wrongCodes));
        set(trapText, line(lost.traps, traps));
        set(penaltyText, line(lost.penalties, penalties));
        set(machineText, line(lost.machines, machineErrors));
    } else {
        // With the countdown hidden the players never saw minutes: bare counts.
        set(codeText, std::to_string(wrongCodes));
        set(trapText, std::to_string(traps));
        set(penaltyText, std::to_string(penalties));
        set(machineText, std::to_string(machineErrors));
    }
    set(timeText, TimeText(adv->elapsedTime()));
    set(hintText, std::to_string(adv->requestedHintCount()));
}

// Sends the clamped _eval, so it must run after Show has settled the rating. Without a cfg the
// report still goes out, with an empty adventure ID.
void VictoryScreen::ReportGameOver() {
    Adventure* adv = adventure();
    if (!adv) return;
    platform::GameOverReport r;
    r.adventure = adv->cfg ? adv->cfg->ID : std::string();
    r.language = Nolvarine::LocaleGlobals::locale();
    r.time = adv->elapsedTime();
    r.pauses = adv->pauseCount();
    r.score = _eval;
    r.codePenalties = adv->codePenaltyCount();
    r.penalties = adv->penaltyCount();
    r.machineErrors = adv->machineErrorCount();
    r.hints = adv->requestedHintCount();
    platform::ReportGameOver(r);
}

void VictoryScreen::OnQuit() { StartCoroutine(coQuit()); }

engine::Sequence VictoryScreen::coQuit() {
    Adventure* adv = adventure();
    ChoiceDialog* dialog = adv ? adv->choiceDialog() : nullptr;
    if (!dialog) co_return;
    engine::Coroutine wait = dialog->ShowDialog(Tr("quit_game"), false);
    co_yield wait;
    if (dialog->choice() == 0) {
        adv->HighFps(true);
        SceneFader::LoadScene("Menu", 1.0f);
    } else {
        dialog->gameObject()->SetActive(false);
    }
}

void VictoryScreen::OnButtonShare() {
    if (_sharing) return;  // one share at a time; the next one rewrites the file
    StartCoroutine(coShare());
}

void VictoryScreen::AndroidSharingDone(const std::string& message) {
    engine::Log::Info("SharingDone:" + message);
    _sharingDone = true;
    // The desktop keeps the picture in a folder: say which, in words, with a
    // way to open it, rather than a bare path.
    static const std::string kSaved = "saved: ", kNotSaved = "not saved", kDownloaded = "downloaded: ";
    std::string shown = message;
    _savedFolder.clear();
    if (message.rfind(kSaved, 0) == 0) {
        const std::filesystem::path picture(message.substr(kSaved.size()));
        _savedFolder = picture.parent_path().string();
        const std::string name = picture.parent_path().filename().string();
        shown = Format(Tr("share_saved"), {name.empty() ? _savedFolder : name});
    } else if (message.rfind(kNotSaved, 0) == 0) {
        shown = Tr("share_failed");
    } else if (message == "shared") {
        // The browser's share sheet took it: there is no folder to speak of.
        shown = Tr("share_sent");
    } else if (message.rfind(kDownloaded, 0) == 0) {
        shown = Format(Tr("share_downloaded"), {message.substr(kDownloaded.size())});
    } else if (message == "cancelled") {
        shown.clear();  // the players closed the share sheet themselves
    }
    if (shareInfoText) shareInfoText->text = shown;
    if (openFolderButton) openFolderButton->SetActive(!_savedFolder.empty());
}

void VictoryScreen::OnOpenFolder() {
    if (!_savedFolder.empty()) platform::UrlOpener::OpenFolder(_savedFolder);
}

std::vector<uint8_t> VictoryScreen::ScaleDown(const std::vector<uint8_t>& rgba, int sw, int sh, int dw, int dh) {
    std::vector<uint8_t> out(static_cast<size_t>(dw) * dh * 4, 0);
    // A source buffer shorter than its stated size leaves the output all zero instead of being
    // read past its end.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || rgba.size() < static_cast<size_t>(sw) * sh * 4) return out;
    // Each picture pixel averages the block of screen pixels it covers, so
    // thin text stays readable at the smaller size.
    for (int y = 0; y < dh; ++y) {
        // Block edges are computed from the row number, so neighbouring blocks meet without gaps
        // even at uneven ratios: from 1080 to 720 rows, row 0 takes source row 0, row 1 takes 1
        // and 2, row 2 takes 3. The product is formed in long long so it cannot overflow an int.
        int y0 = static_cast<int>(static_cast<long long>(y) * sh / dh);
        // At least one source row is taken, even if the target is larger than the source;
        // otherwise n would be 0 in the division below.
        int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * sh / dh));
        for (int x = 0; x < dw; ++x) {
            int x0 = static_cast<int>(static_cast<long long>(x) * sw / dw);
            int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * sw / dw));
            unsigned sum[4] = {0, 0, 0, 0};
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx)
                    for (int c = 0; c < 4; ++c) sum[c] += rgba[(static_cast<size_t>(yy) * sw + xx) * 4 + c];
            unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c) out[(static_cast<size_t>(y) * dw + x) * 4 + c] = static_cast<uint8_t>(sum[c] / n);
        }
    }
    return out;
}

bool VictoryScreen::CapturePicture(const std::string& path, int width, int height) {
    // The screen is read back as last drawn (cameras and every canvas), at
    // full size, then scaled to the picture's size.
    int sw = engine::Screen::width, sh = engine::Screen::height;
    engine::RenderTexture* previousActive = engine::RenderTexture::active;
    // With no active render texture, ReadPixels reads the screen. The previous target is put back
    // straight afterwards, so other rendering is not affected.
    engine::RenderTexture::active = nullptr;
    engine::Texture2D screen(sw, sh);
    screen.ReadPixels({0, 0, static_cast<float>(sw), static_cast<float>(sh)}, 0, 0);
    engine::RenderTexture::active = previousActive;
    engine::Texture2D picture(width, height);
    picture.pixels() = ScaleDown(screen.pixels(), sw, sh, width, height);
    // The picture is opaque whatever the canvases' alpha was.
    for (size_t i = 3; i < picture.pixels().size(); i += 4) picture.pixels()[i] = 255;
    picture.Apply();
    std::vector<uint8_t> jpeg = picture.EncodeToJPG(75);
    // An empty result counts as a failed encoding and returns before the file is touched.
    if (jpeg.empty()) {
        engine::Log::Error("share: the picture could not be encoded");
        return false;
    }
    if (!WriteFileReplacing(path, jpeg)) {
        engine::Log::Error("share: cannot write " + path);
        return false;
    }
    return true;
}

engine::Sequence VictoryScreen::coShare() {
    _sharing = true;
    std::string path = PicturePath();
    engine::Log::Info(path);

    if (notSharedRoot) notSharedRoot->SetActive(false);
    engine::Engine::Get().MarkDirty();
    // Resumes after this frame was drawn without the buttons.
    co_yield engine::WaitForEndOfFrame();
    int width = 0, height = 0;
    PictureSize(engine::Screen::width, engine::Screen::height, maxPictureHeight, width, height);
    bool written = !path.empty() && width > 0 && height > 0 && CapturePicture(path, width, height);
    if (notSharedRoot) notSharedRoot->SetActive(true);
    engine::Engine::Get().MarkDirty();

    co_yield engine::WaitForSeconds(1.0f);
    if (!written) {
        // Nothing to hand over; tell the players instead of waiting forever.
        if (shareInfoText) shareInfoText->text = Tr("share_failed");
        _sharing = false;
        co_return;
    }
    _sharingDone = false;
    std::string name = gameObject()->name;
    if (_messageId) platform::NativeMessages::Unregister(_messageId);
    _messageId = platform::NativeMessages::Register(this, name, platform::kSharingDoneMethod,
                                                    [this](const std::string& m) { AndroidSharingDone(m); });
    platform::Platform::share().SharePicture(path, "", "", name);
    while (!_sharingDone) co_yield nullptr;
    _sharing = false;
}

}  // namespace kavrin
