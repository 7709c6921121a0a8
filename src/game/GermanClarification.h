#pragma once
// A fixed German-language sequence of questions about the printed edition of
// one box, told through the choice dialog on the same object. The texts are
// part of the app, not of the string tables: they only concern the German print.
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace kavrin {

class ChoiceDialog;

class GermanClarification : public engine::Behaviour {
public:
    static const char* const kAskBox;
    static const char* const kAskEdition;
    static const char* const kNewRules;
    static const char* const kErratum;
    static const char* const kClosing;

    // Running wait; `tuto` first asks which box is played.
    engine::Coroutine Show(bool tuto);

private:
    engine::Sequence coShow(bool tuto);
    engine::Sequence coClosing();
    void HideSecondButton();
    ChoiceDialog* dialog() const;
};

}  // namespace kavrin
