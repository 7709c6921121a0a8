#pragma once
// A screen's labels, buttons and panels come and go by their objects: hiding
// the object hides what sits under it too, and a part that is gone (a look
// built without it) is simply nothing to show.
namespace engine {
class Component;
}

namespace Nolvarine {

void SetShown(const engine::Component* part, bool shown);

}  // namespace Nolvarine
