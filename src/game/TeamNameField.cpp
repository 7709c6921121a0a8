#include "game/TeamNameField.h"

#if KAVRIN_WEB
#include <emscripten.h>
#endif

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/KeyScope.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/GameText.h"
#include "game/Timeline.h"

namespace kavrin {

namespace {

size_t Characters(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

#if KAVRIN_WEB
// The phone's keyboard comes only for a focused text box of the page: a
// hidden one takes the typing, and the field reads it back every frame.
void OpenPageKeyboard(const std::string& value) {
    EM_ASM({
        let box = document.getElementById('kavrin-team');
        if (!box) {
            box = document.createElement('input');
            box.id = 'kavrin-team';
            box.type = 'text';
            box.autocomplete = 'off';
            box.maxLength = 48;
            box.setAttribute('aria-label', 'Team name');
            box.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;font-size:16px;';
            box.addEventListener('keydown', (e) => { if (e.key === 'Enter') box.blur(); });
            document.body.appendChild(box);
        }
        box.value = UTF8ToString($0);
        box.dataset.open = '1';
        box.addEventListener('blur', () => { box.dataset.open = '0'; }, { once: true });
        box.focus();
    }, value.c_str());
}

// The page box's text, or nothing once it has closed.
bool ReadPageKeyboard(std::string& value) {
    char buffer[256];
    const int open = EM_ASM_INT({
        const box = document.getElementById('kavrin-team');
        if (!box || box.dataset.open !== '1') return 0;
        stringToUTF8(box.value, $0, $1);
        return 1;
    }, buffer, static_cast<int>(sizeof buffer));
    if (!open) return false;
    value = buffer;
    return true;
}

// What the keyboard of the window typed goes into the page's box too, so
// that both keyboards write one name.
void SetPageKeyboard(const std::string& value) {
    EM_ASM({
        const box = document.getElementById('kavrin-team');
        if (box) box.value = UTF8ToString($0);
    }, value.c_str());
}

void ClosePageKeyboard() {
    EM_ASM({
        const box = document.getElementById('kavrin-team');
        if (box) box.blur();
    });
}
#endif

}  // namespace

Adventure* TeamNameField::adventure() {
    if (!_adventure) _adventure = Adventure::Of(*this);
    return _adventure.get();
}

void TeamNameField::Start() {
    if (keys) keys->SetEnabled(false);
    if (Adventure* a = adventure()) _typed = a->timeline().team;
    Refresh();
}

void TeamNameField::OnDisable() {
    if (_editing) Finish();
}

void TeamNameField::OnPress() {
    Adventure* a = adventure();
    if (_editing || (a && a->started())) return;
    _editing = true;
    if (keys) keys->SetEnabled(true);
#if KAVRIN_WEB
    OpenPageKeyboard(_typed);
#endif
    _pageValue = _typed;
    Refresh();
}

void TeamNameField::Finish() {
    if (!_editing) return;
    _editing = false;
    if (keys) keys->SetEnabled(false);
#if KAVRIN_WEB
    ClosePageKeyboard();
#endif
    Changed();
    Refresh();
}

void TeamNameField::Type(const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (c >= 0x20 && c != 0x7f && Characters(_typed) < Timeline::kMaxTeamName) _typed.append(utf8, i, len);
        i += len;
    }
    Changed();
    Refresh();
}

void TeamNameField::Erase() {
    while (!_typed.empty()) {
        const unsigned char c = static_cast<unsigned char>(_typed.back());
        _typed.pop_back();
        if ((c & 0xC0) != 0x80) break;  // a whole character gone
    }
    Changed();
    Refresh();
}

void TeamNameField::Changed() {
    if (Adventure* a = adventure()) a->SetTeamName(_typed);
}

void TeamNameField::Refresh() {
    if (!text) return;
    const bool empty = _typed.empty();
    std::string shown = empty && !_editing ? Tr("ui_team_name") : _typed;
    if (shown.empty() && !_editing) shown = "Team name (optional)";
    // The caret blinks while typing, as a text box's does.
    if (_editing) shown += static_cast<long long>(engine::Time::realtimeSinceStartupAsDouble * 2) % 2 ? " " : "|";
    text->text = shown;
    text->color = empty && !_editing ? placeholderColor : nameColor;
}

void TeamNameField::Update() {
    Adventure* a = adventure();
    // The name is the group's before the game; once it runs, it is kept.
    if (a && a->started()) {
        if (_editing) Finish();
        gameObject()->SetActive(false);
        return;
    }
    if (!_editing) return;
    engine::Engine::Get().NextChangeIn(0.5);  // the caret
#if KAVRIN_WEB
    // The phone's keyboard types into the page's box: what changed there is the name.
    std::string page;
    if (!ReadPageKeyboard(page)) {
        Finish();
        return;
    }
    if (page != _pageValue) {
        _pageValue = page;
        _typed.clear();
        Type(page);
    }
#endif
    const std::string before = _typed;
    if (!engine::Input::inputString().empty()) Type(engine::Input::inputString());
    using engine::KeyCode;
    if (engine::Input::GetKeyDown(KeyCode::Backspace)) Erase();
#if KAVRIN_WEB
    if (_typed != before) {
        SetPageKeyboard(_typed);
        _pageValue = _typed;
    }
#endif
    if (engine::Input::GetKeyDown(KeyCode::Return) || engine::Input::GetKeyDown(KeyCode::KeypadEnter) ||
        engine::Input::GetKeyDown(KeyCode::Escape) || engine::Input::GetKeyDown(KeyCode::Tab)) {
        Finish();
        return;
    }
    // A press anywhere else ends the typing.
    if (engine::Input::GetMouseButtonDown(0)) {
        auto* rt = dynamic_cast<engine::RectTransform*>(transform());
        const engine::Vector3 p = engine::Input::mousePosition();
        if (rt && !rt->worldRect().Contains({p.x, p.y})) {
            Finish();
            return;
        }
    }
    Refresh();
}

}  // namespace kavrin
