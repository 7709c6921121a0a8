#pragma once
// The menu's side of the adventure packs: a pack file the player gives the
// app (on the command line, from the file manager, dropped on the window,
// picked in the browser) is read and checked, refused with what is wrong,
// installed, or, when it would put an older version (or the same) in place
// of the installed one, installed only if the player says so. The menu is
// built again to list it; an installed adventure's Remove asks first. A game
// in progress of an adventure that is replaced or removed is set aside.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class ScrollRect;
}

namespace kavrin {

class AlertDialog;
class ChoiceDialog;

namespace packs {
struct StagedPack;
}

class PackInstaller : public engine::Behaviour {
public:
    engine::Ref<AlertDialog> alert;
    engine::Ref<ChoiceDialog> choice;
    engine::Ref<engine::ScrollRect> list;  // the adventures; scrolled to the one just installed

    // Reads the installed adventures and takes the files the program is given.
    static void SetUp();
    // Offers a pack on the menu: at once when it is up, else at its next start.
    // `scratch`: a copy made for the offer (the browser's), deleted once read.
    static void Offer(const std::string& packFile, bool scratch = false);
    // The card's Remove button: asks, then removes.
    void AskRemove(const std::string& id);

    // The text shown for a pack refused (its first findings under it).
    static std::string RefusalText(const packs::StagedPack& staged);

    bool busy() const { return _busy; }
    void Start() override;
    void OnDestroy() override;

private:
    engine::Sequence coWork();
    engine::Sequence coInstall(std::string file, bool scratch);
    engine::Sequence coRemove(std::string id);
    engine::Sequence coTell(std::string text);
    void Rebuild(const std::string& note, bool showInstalled);
    bool _busy = false;
};

}  // namespace kavrin
