#pragma once
// "Show on another screen" in the game screen's settings: the switch that
// starts the table view, and the card that tells the players how another
// screen joins it (the address, its QR code, the join code) and whether any
// screen did. Built only where a table view exists (not in the browser).
#include <memory>

#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class RawImage;
class Text;
class Texture2D;
class Toggle;
}  // namespace engine

namespace kavrin {

class TableViewPanel : public engine::Behaviour {
public:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Button> showButton;  // beside the switch while on: the card again
    engine::Ref<engine::GameObject> card;
    engine::Ref<engine::RawImage> qrImage;
    engine::Ref<engine::Text> addressText;
    engine::Ref<engine::Text> codeText;
    engine::Ref<engine::Text> statusText;
    // After this long with no screen at all, the network is likely the reason.
    float isolatedAfter = 45;

    void OnToggle(bool on);
    void OnNewCode();
    void OpenCard();
    void CloseCard();
    bool cardOpen() const;
    // The card's status line as it stands (tests read it).
    const std::string& status() const { return _status; }

    void OnEnable() override;  // each time the settings open
    void Update() override;

private:
    void Refresh(bool force);
    void Sync();
    void DrawQr(int size, const std::vector<uint8_t>& modules);

    bool _syncing = false;
    int _generation = -1;
    double _nextPoll = 0;
    std::string _status;
    std::shared_ptr<engine::Texture2D> _qr;
};

}  // namespace kavrin
