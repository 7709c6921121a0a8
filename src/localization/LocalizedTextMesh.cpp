/*
 * Writes the localized text to the object's text mesh, looking the mesh up again if none is held
 * yet, and marks the engine dirty only when the text differs.
 */
#include "LocalizedTextMesh.h"

#include "engine/core/Engine.h"

namespace Nolvarine {

void LocalizedTextMesh::FindDisplay() {
    if (!thisText) thisText = GetComponent<engine::TextMesh>();
}

void LocalizedTextMesh::SetText(const std::string& text) {
    if (!thisText) FindDisplay();
    if (!thisText || thisText->text == text) return;
    thisText->text = text;
    engine::Engine::Get().MarkDirty();
}

}  // namespace Nolvarine
