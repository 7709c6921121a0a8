#pragma once
// A list of callbacks without arguments; subscribers are removed by the id
// they got, and may add or remove subscribers while it is being raised.
#include <functional>
#include <utility>
#include <vector>

namespace Nolvarine {

class LoadEvent {
public:
    int Add(std::function<void()> callback) {
        _list.emplace_back(++_lastId, std::move(callback));
        return _lastId;
    }
    void Remove(int id) {
        std::erase_if(_list, [id](const auto& e) { return e.first == id; });
    }
    void Raise() const {
        const auto copy = _list;
        for (const auto& e : copy)
            if (e.second) e.second();
    }
    void Clear() { _list.clear(); }
    size_t size() const { return _list.size(); }

private:
    std::vector<std::pair<int, std::function<void()>>> _list;
    int _lastId = 0;
};

}  // namespace Nolvarine
