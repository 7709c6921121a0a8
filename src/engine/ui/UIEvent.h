#pragma once
// Listener list of a UI element (a button's onClick, a toggle's
// onValueChanged). Listeners may add or remove listeners while it is being
// invoked: the call runs over a copy of the list.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        _items.push_back({++_next, std::move(fn)});
        return _next;
    }
    void RemoveListener(int id) {
        std::erase_if(_items, [id](const Item& i) { return i.id == id; });
    }
    void RemoveAllListeners() { _items.clear(); }
    int listenerCount() const { return static_cast<int>(_items.size()); }
    void Invoke(Args... args) const {
        auto copy = _items;
        for (auto& i : copy)
            if (i.fn) i.fn(args...);
    }

private:
    struct Item { int id; Listener fn; };
    std::vector<Item> _items;
    int _next = 0;
};

}  // namespace engine
