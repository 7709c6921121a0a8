// The tooltips read the string tables (the engine knows none): installed
// once when the scenes are linked in.
#include "engine/ui/Tooltip.h"
#include "localization/LocalizationManager.h"

namespace kavrin::scenes {
namespace {

const bool installed = [] {
    engine::Tooltip::resolve = [](const std::string& key, const std::string& fallback) {
        auto text = Nolvarine::LocalizationManager::instance()[key];
        return text && !text->empty() ? *text : fallback;
    };
    return true;
}();

}  // namespace
}  // namespace kavrin::scenes
