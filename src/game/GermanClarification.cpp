/*
 * Leads the players through a short chain of German dialogs, all shown by the one ChoiceDialog on
 * this object. Each step starts a dialog, yields until it is over and, after a question, branches
 * on choice(), where 0 is the first button. The box question leads to the edition question or
 * straight to the closing text; the edition question leads to the two rule notices or to the same
 * closing text.
 */
#include "game/GermanClarification.h"

#include "engine/ui/Text.h"
#include "game/ChoiceDialog.h"

namespace kavrin {

const char* const GermanClarification::kAskBox = "Spielt ihr die KAVRIN!-Box „Orvanto“ oder eine andere Box?";
const char* const GermanClarification::kAskEdition =
    "Wir haben direkt das erste Rätsel für euch: Welche Auflage von „KAVRIN! Orvanto“ habt ihr? "
    "(Hinweis: Ihr findet die Angabe neben dem Barcode auf der Schachtelrückseite.)";
const char* const GermanClarification::kNewRules =
    "Neue Maschinen-Regeln für „Orvanto“!\n\nIhr bedient nun die Maschinen direkt in der App. Wenn ihr eine "
    "Maschine verwenden möchtet, drückt den Maschinen-Button in der App und gebt die Kartennummer ein.\n\n"
    "Vorsicht! Wenn ihr eine Maschine falsch bedient, könnt ihr eine Zeitstrafe erhalten. Findet also "
    "zunächst heraus, wie sie funktioniert.";
const char* const GermanClarification::kErratum =
    "Leider gab es der bei der Produktion einen Fehler, sodass die Spielanleitung sowie Karte 67 des Tutorials "
    "die Beschreibung enthalten, als Maschinen noch mit schwarzen Zahlen funktioniert haben.\n\nIhr könnt nun "
    "direkt loslegen. Gebt einfach die Kartennummer ein, sobald ihr auf eine Maschine stoßt.\n\nViel Spaß mit KAVRIN!";
const char* const GermanClarification::kClosing = "Dann könnt ihr direkt loslegen.\nViel Spaß mit KAVRIN!";

ChoiceDialog* GermanClarification::dialog() const { return GetComponent<ChoiceDialog>(); }

engine::Coroutine GermanClarification::Show(bool tuto) {
    // The dialog it drives is on this object, which may be hidden until now.
    gameObject()->SetActive(true);
    return StartCoroutine(coShow(tuto).Named("GermanClarification.coShow"));
}

// Hides the label's parent object, not just the label, and nothing in this class shows it again.
// It is called once the questions are over, when the remaining dialogs need one button.
void GermanClarification::HideSecondButton() {
    ChoiceDialog* d = dialog();
    if (!d || !d->choice2Text) return;
    if (engine::Transform* parent = d->choice2Text->transform()->parent()) parent->gameObject()->SetActive(false);
}

engine::Sequence GermanClarification::coShow(bool tuto) {
    ChoiceDialog* d = dialog();
    if (!d) co_return;
    if (tuto) {
        {
        engine::Coroutine wait = d->ShowDialog(kAskBox, "Orv.", "Andere", false);
        co_yield wait;
    }
        if (d->choice() == 0) {
            co_yield coShow(false);
        } else {
            co_yield coClosing();
        }
        // The nested sequence has already told the rest; without this return the edition question
        // would follow it.
        co_return;
    }
    {
        engine::Coroutine wait = d->ShowDialog(kAskEdition, "RT 4093/27", "Andere", false);
        co_yield wait;
    }
    // Just the edition named on the first button gets the rule notices; the other answer goes to
    // the closing text.
    if (d->choice() != 0) {
        co_yield coClosing();
        co_return;
    }
    HideSecondButton();
    {
        engine::Coroutine wait = d->ShowDialog(kNewRules, "Weiter", "", false);
        co_yield wait;
    }
    {
        engine::Coroutine wait = d->ShowDialog(kErratum, "OK", "", false);
        co_yield wait;
    }
}

engine::Sequence GermanClarification::coClosing() {
    ChoiceDialog* d = dialog();
    if (!d) co_return;
    HideSecondButton();
    {
        engine::Coroutine wait = d->ShowDialog(kClosing, "OK", "", false);
        co_yield wait;
    }
}

}  // namespace kavrin
