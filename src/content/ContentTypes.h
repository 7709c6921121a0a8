#pragma once
// The collection shapes the binder knows, named after the forms a content
// file may use.
//
//   Array<T>        a one-dimensional array: absent until the file has the
//                   member, then exactly as long as the JSON array.
//   List<T>         a list: never absent; takes a JSON array or one text with
//                   comma-separated entries (not trimmed).
//   Dictionary<K,V> member names become keys; binding adds to what is there.
//   Array2D<T>      a fixed two-dimensional array, allocated by its owner; a
//                   record field of this kind is never read from a file.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kavrin {

template <class T> using Array = std::optional<std::vector<T>>;
template <class T> using List = std::vector<T>;
template <class K, class V> using Dictionary = std::unordered_map<K, V>;

template <class T>
class Array2D {
public:
    Array2D() = default;
    Array2D(int rows, int columns) : _rows(rows), _columns(columns), _data(static_cast<size_t>(rows * columns)) {}
    int GetLength(int dimension) const { return dimension == 0 ? _rows : _columns; }
    T& operator()(int i, int j) { return _data[static_cast<size_t>(i * _columns + j)]; }
    const T& operator()(int i, int j) const { return _data[static_cast<size_t>(i * _columns + j)]; }
private:
    int _rows = 0, _columns = 0;
    std::vector<T> _data;
};

// Three dimensions and more are not read from files at all; the type exists
// so that a record can hold one and the binder can say what it does with it.
template <class T>
class Array3D {
public:
    std::vector<T> data;
    int lengths[3] = {0, 0, 0};
};

}  // namespace kavrin
