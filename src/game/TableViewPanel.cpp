#include "game/TableViewPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameText.h"
#include "game/TableFeed.h"
#include "media/SoundBank.h"

namespace kavrin {

namespace {
constexpr int kQuietZone = 4;  // modules of white around the code, for the camera
constexpr int kModulePixels = 8;
}  // namespace

void TableViewPanel::OnEnable() { Sync(); }

// The switch shows what the host does (a table view started from the
// command line is on from the start).
void TableViewPanel::Sync() {
    TableFeed* table = TableFeed::Installed();
    const bool running = table && table->Status().running;
    if (toggle && toggle->isOn() != running) {
        _syncing = true;
        toggle->SetIsOn(running);
        _syncing = false;
    }
    if (showButton) showButton->gameObject()->SetActive(running);
}

void TableViewPanel::OnToggle(bool on) {
    if (_syncing) return;
    TableFeed* table = TableFeed::Installed();
    if (!table) return;
    SoundBank::Play("click");
    if (on) {
        table->Start();
        OpenCard();  // also when it could not start: the card says why
    } else {
        table->Stop();
        CloseCard();
    }
    Sync();
}

void TableViewPanel::OnNewCode() {
    if (TableFeed* table = TableFeed::Installed()) table->NewCode();
    SoundBank::Play("click");
    Refresh(true);
}

void TableViewPanel::OpenCard() {
    if (!card) return;
    card->SetActive(true);
    Refresh(true);
}

void TableViewPanel::CloseCard() {
    if (card) card->SetActive(false);
}

bool TableViewPanel::cardOpen() const { return card && card->activeInHierarchy(); }

void TableViewPanel::Update() {
    if (!cardOpen()) return;
    // A screen joining changes nothing on this one but the card: look again
    // twice a second and let the loop wake for it.
    if (engine::Time::monotonic >= _nextPoll) Refresh(false);
    engine::Engine::Get().NextChangeIn(0.5);
}

void TableViewPanel::Refresh(bool force) {
    _nextPoll = engine::Time::monotonic + 0.5;
    TableFeed* table = TableFeed::Installed();
    if (!table) return;
    const TableStatus s = table->Status();
    if (force || s.generation != _generation) {
        _generation = s.generation;
        if (addressText) addressText->text = s.address;
        if (codeText) codeText->text = s.running ? Format(Tr("ui_table_code"), {s.code}) : std::string();
        DrawQr(s.qrSize, s.qrModules);
    }
    std::string line;
    if (!s.running)
        line = Tr(s.problem == "busy" ? "ui_table_busy" : "ui_table_failed");
    else if (s.problem == "nonet")
        line = Tr("ui_table_no_network");
    else if (s.viewers == 1)
        line = Tr("ui_table_joined_one");
    else if (s.viewers > 1)
        line = Format(Tr("ui_table_joined_many"), {std::to_string(s.viewers)});
    else if (!s.everReached && s.upSeconds >= isolatedAfter)
        // Guest and café networks often keep their devices from seeing each
        // other: say so, and give the address to type where a camera fails.
        line = Format(Tr("ui_table_isolated"), {s.address});
    else
        line = Tr("ui_table_waiting");
    _status = line;
    if (statusText && statusText->text != line) statusText->text = line;
    if (showButton) showButton->gameObject()->SetActive(s.running);
}

void TableViewPanel::DrawQr(int size, const std::vector<uint8_t>& modules) {
    if (!qrImage) return;
    qrImage->gameObject()->SetActive(size > 0);
    if (size <= 0 || modules.size() != static_cast<size_t>(size) * size) return;
    const int side = (size + 2 * kQuietZone) * kModulePixels;
    if (!_qr) {
        _qr = std::make_shared<engine::Texture2D>(side, side);
        _qr->filterMode = engine::FilterMode::Point;
    } else {
        _qr->Resize(side, side);
    }
    const engine::Color white{1, 1, 1, 1}, dark{0.05f, 0.04f, 0.03f, 1};
    for (int py = 0; py < side; ++py) {
        const int my = (side - 1 - py) / kModulePixels - kQuietZone;  // rows count from the bottom
        for (int px = 0; px < side; ++px) {
            const int mx = px / kModulePixels - kQuietZone;
            const bool on = mx >= 0 && my >= 0 && mx < size && my < size && modules[static_cast<size_t>(my) * size + mx];
            _qr->SetPixel(px, py, on ? dark : white);
        }
    }
    _qr->Apply();
    qrImage->texture = _qr;
}

}  // namespace kavrin
