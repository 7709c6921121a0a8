#pragma once
// Interpolations a tween drives with its eased progress t: start + (end - start)·t,
// unclamped, so eases that leave 0..1 extrapolate.
#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

namespace Nolvarine {

// Only these can be interpolated (Color is the same type as Vector4).
template <class T>
concept Lerpable = std::is_same_v<T, float> || std::is_same_v<T, engine::Vector2> ||
                   std::is_same_v<T, engine::Vector3> || std::is_same_v<T, engine::Vector4>;

template <class T> using TweenLerpChange = std::function<void(T)>;
template <class T> using IndexTweenLerpChange = std::function<void(T, int)>;

// Component-wise arithmetic shared by every interpolation.
struct LerpableImp {
    template <Lerpable T> static T Add(T a, T b) { return a + b; }
    template <Lerpable T> static T Sub(T a, T b) { return a - b; }
    template <Lerpable T> static T Scale(T a, float b) { return a * b; }
    template <Lerpable T> static T At(T start, T end, float t) { return Add(start, Scale(Sub(end, start), t)); }
    static const LerpableImp P;
};
inline const LerpableImp LerpableImp::P{};

class ILerp {
public:
    virtual ~ILerp() = default;
    virtual void CallChange(float t) = 0;
};

template <Lerpable T>
class Lerp : public ILerp {
public:
    Lerp(T s, T e, TweenLerpChange<T> c) : start(s), end(e), change(std::move(c)) {}
    void CallChange(float t) override {
        if (change) change(LerpableImp::At(start, end, t));
    }
    T start;
    T end;
    TweenLerpChange<T> change;
};

// Element-wise over two arrays; extra elements of the longer one are ignored.
template <Lerpable T>
class ArrayLerp : public ILerp {
public:
    ArrayLerp(std::vector<T> s, std::vector<T> e, IndexTweenLerpChange<T> c)
        : start(std::move(s)), end(std::move(e)), change(std::move(c)) {}
    void CallChange(float t) override {
        if (!change) return;
        size_t n = std::min(start.size(), end.size());
        for (size_t i = 0; i < n; ++i) change(LerpableImp::At(start[i], end[i], t), static_cast<int>(i));
    }
    std::vector<T> start;
    std::vector<T> end;
    IndexTweenLerpChange<T> change;
};

class InverseLerp : public ILerp {
public:
    explicit InverseLerp(std::shared_ptr<ILerp> o) : other(std::move(o)) {}
    void CallChange(float t) override {
        if (other) other->CallChange(1 - t);
    }
    std::shared_ptr<ILerp> other;
};

class NullLerp : public ILerp {
public:
    void CallChange(float) override {}
};

using LerpList = std::vector<std::shared_ptr<ILerp>>;

}  // namespace Nolvarine
