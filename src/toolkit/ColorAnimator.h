#pragma once
// Sets the colour or the opacity of a group of visual elements in one call, so
// a tween can fade a whole object tree. The elements are gathered once by Find
// into a data object that the caller keeps and hands back on every call.
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace Nolvarine {

class ColorAnimator {
public:
    // Opaque base of what Find returns.
    class AbstractDataObject {
    public:
        virtual ~AbstractDataObject() = default;
    };
    using Data = std::shared_ptr<AbstractDataObject>;

    virtual ~ColorAnimator() = default;

    // With saveCurrent, Find records each element's colour so that alpha
    // changes scale the recorded opacity instead of overwriting it.
    bool saveCurrent = false;

    void Setup(bool save) { saveCurrent = save; }
    virtual Data Find(std::vector<engine::Transform*> transforms) = 0;
    virtual void Set(const Data& data, engine::Color color) = 0;
    virtual void SetAlpha(const Data& data, float a) = 0;
};

}  // namespace Nolvarine
