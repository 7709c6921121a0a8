#pragma once
// A colour animator over every component of kind C under the given transforms
// (inactive ones included). Kind T supplies GetColor/SetColor and says whether
// fully transparent elements get their renderer switched off.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "toolkit/ColorAnimator.h"

namespace Nolvarine {

template <class C, class T>
class ComponentColorAnimator : public ColorAnimator {
public:
    class DataObject : public AbstractDataObject {
    public:
        // Weak handles: an element destroyed after Find is skipped, not touched.
        std::vector<engine::Ref<C>> comps;
    };
    class SaveDataObject : public DataObject {
    public:
        std::vector<engine::Color> colors;
        std::vector<bool> rendererEnabled;
    };

    // Shared instances, made on first use.
    static const std::shared_ptr<T>& Default() {
        static const std::shared_ptr<T> d = Make(false);
        return d;
    }
    static const std::shared_ptr<T>& Preserving() {
        static const std::shared_ptr<T> p = Make(true);
        return p;
    }

    virtual engine::Color GetColor(C* element) const = 0;
    virtual void SetColor(C* element, engine::Color color) const = 0;
    // Sprites only: a fully transparent sprite costs no drawing.
    virtual bool TogglesRenderer() const { return false; }

    Data Find(std::vector<engine::Transform*> transforms) override {
        std::vector<engine::Ref<C>> comps;
        for (engine::Transform* t : transforms) {
            if (!t) continue;
            for (C* c : t->GetComponentsInChildren<C>(true)) comps.emplace_back(c);
        }
        if (!saveCurrent) {
            auto d = std::make_shared<DataObject>();
            d->comps = std::move(comps);
            return d;
        }
        auto d = std::make_shared<SaveDataObject>();
        for (const auto& c : comps) {
            d->colors.push_back(GetColor(c.get()));
            d->rendererEnabled.push_back(c->enabled());
        }
        d->comps = std::move(comps);
        return d;
    }

    void Set(const Data& data, engine::Color color) override {
        auto* d = dynamic_cast<DataObject*>(data.get());
        if (!d) return;
        for (const auto& c : d->comps)
            if (c) SetColor(c.get(), color);
    }

    void SetAlpha(const Data& data, float a) override {
        auto* d = dynamic_cast<DataObject*>(data.get());
        if (!d) return;
        auto* saved = dynamic_cast<SaveDataObject*>(d);
        if (!saveCurrent || !saved) {
            for (const auto& c : d->comps) {
                if (!c) continue;
                engine::Color col = GetColor(c.get());
                col.a = a;
                SetColor(c.get(), col);
            }
            return;
        }
        for (size_t i = 0; i < saved->comps.size(); ++i) {
            C* c = saved->comps[i].get();
            if (!c) continue;
            engine::Color col = saved->colors[i];
            col.a *= a;
            SetColor(c, col);
            if (TogglesRenderer()) c->SetEnabled(col.a != 0 && saved->rendererEnabled[i]);
        }
    }

private:
    static std::shared_ptr<T> Make(bool save) {
        auto t = std::make_shared<T>();
        t->Setup(save);
        return t;
    }
};

}  // namespace Nolvarine
