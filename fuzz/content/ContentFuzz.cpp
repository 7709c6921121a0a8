// Arbitrary bytes through the JSON reader into every content record and the
// string tables. A conversion error is an expected outcome for bad content;
// a crash, hang, leak or sanitizer report is a defect.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/AdventureCfg.h"
#include "content/Binder.h"
#include "content/KavrinCfg.h"
#include "engine/core/Prefs.h"
#include "engine/json/JsonReader.h"
#include "content/LoadLocalization.h"
#include "localization/LocaleGlobals.h"
#include "localization/LocalizationManager.h"

namespace {

// `a` is declared outside the try on purpose: a conversion error can leave it partly filled, and
// the lookups below then run on that half-bound record too.
void Adventure(const engine::JsonNode& root) {
    kavrin::AdventureCfg a;
    try {
        kavrin::NodeToObject(a, &root);
    } catch (const kavrin::ConversionError&) {
    }
    // Whatever got bound must be usable by the game.
    if (a.codes)
        for (auto& c : *a.codes) {
            (void)a.GetCode(c.number, true);
            (void)c.GetMessageID();
            (void)c.GetMessage();
        }
    // The number comes from the record's own list, so the result is dereferenced without a null
    // check; a lookup that returned null would crash the run.
    if (a.hints)
        for (auto& h : *a.hints) (void)a.GetHint(h.number, false)->GetMessageID();
    if (a.hiddenObjects)
        for (auto& h : *a.hiddenObjects) (void)a.GetHiddenObject(h.hintName);
    if (auto* e = a.GetFirstEvent()) (void)e->GetMessage();
    (void)a.GetMachine(a.number);
    (void)a.GetAnswerForHint(a.number);
}

void Catalogue(const engine::JsonNode& root) {
    kavrin::KavrinCfg k;
    try {
        kavrin::NodeToObject(k, &root);
    } catch (const kavrin::ConversionError&) {
    }
}

void StringTable(const engine::JsonNode& root) {
    auto& tables = Nolvarine::LocalizationManager::instance();
    try {
        Nolvarine::LoadLocalization file;
        // Binding comes before the shared tables are touched: a root that does not convert skips
        // the add, the lookups and the removal.
        kavrin::NodeToObject(file, &root);
        tables.AddLocalizations(&root);
        for (auto& entry : file.localizations) (void)tables[entry.first];
        tables.RemoveLocalizations(&root);
    } catch (const kavrin::ConversionError&) {
    }
    // Stands after the catch so that it runs on both paths; the manager is shared by the whole
    // process, and entries left in it could change what the next input does.
    Nolvarine::LocalizationManager::Destroy();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The lambda initialises a function-local static, so this set-up runs once, on the first
    // input, and later inputs reuse it.
    static bool ready = [] {
        engine::Prefs::OpenInMemory();
        Nolvarine::LocaleGlobals::SetLocale("English");
        return true;
    }();
    (void)ready;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::JsonDocument doc = engine::ParseJson(text);
    if (doc.error) (void)doc.error->ToString();
    // A parse error alone does not end the run, only a missing root does.
    if (!doc.root) return 0;
    Adventure(*doc.root);
    Catalogue(*doc.root);
    StringTable(*doc.root);
    (void)Nolvarine::LocalizationManager::ConvertString(std::string(text));
    return 0;
}
