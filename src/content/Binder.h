#pragma once
// The content binder: fills a typed record from a JSON document tree. One
// member fills the field of the same name, recursively: strings, numbers,
// flags, enumerations (names in any case, numbers, names joined by commas),
// nested records, arrays, lists, dictionaries, sets and 2-/3-vectors. Every
// content file's format follows from these rules.
//
// Conversion errors (an enumeration name that is no member, a number too
// large for its type, a type that text cannot become) throw ConversionError:
// they end the binding, and what was stored before stays. Format errors in
// numbers and flags only log "Can't convert '<text>' to type <type>" and give
// 0 or false.
//
// Records describe their fields once, in their .cpp, next to the definition:
//
//   const RecordInfo& CodeCfg::Fields() {
//       using Self = CodeCfg;
//       static const RecordInfo info{"CodeCfg", {
//           KAVRIN_FIELD(number),
//           KAVRIN_IGNORED(_used),   // in-memory state
//       }};
//       return info;
//   }
#include <concepts>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "ContentTypes.h"
#include "Record.h"
#include "engine/json/JsonNode.h"

namespace kavrin {

class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace binder {

// Conversions shared by every instantiation (Binder.cpp).
bool ToBool(const std::string& text);
long long ToSigned(const std::string& text, long long min, long long max, const char* typeName);
unsigned long long ToUnsigned(const std::string& text, unsigned long long max, const char* typeName);
double ToFloating(const std::string& text, bool single, const char* typeName);
char ToChar(const std::string& text);
long long ToEnum(const std::string& text, const EnumInfo& info, long long min, long long max);
void BindRecord(void* record, const RecordInfo& info, const engine::JsonNode& node);
void LogTwoDimensionsMissing();
[[noreturn]] void ThrowCannotCast(const char* typeName);
[[noreturn]] void ThrowNotAnObject(const char* typeName, const engine::JsonNode& node);

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsArray2D : std::false_type {};
template <class T> struct IsArray2D<Array2D<T>> : std::true_type {};
template <class T> struct IsArray3D : std::false_type {};
template <class T> struct IsArray3D<Array3D<T>> : std::true_type {};
template <class T> struct IsOptionalArray2D : std::false_type {};
template <class T> struct IsOptionalArray2D<std::optional<Array2D<T>>> : std::true_type {};
template <class T> struct IsOptionalArray3D : std::false_type {};
template <class T> struct IsOptionalArray3D<std::optional<Array3D<T>>> : std::true_type {};

template <class T> concept StringLike = std::same_as<T, std::string> || std::same_as<T, std::optional<std::string>>;
template <class T> concept RecordType = requires { { T::Fields() } -> std::same_as<const RecordInfo&>; };
template <class T> concept DictionaryType = requires { typename T::key_type; typename T::mapped_type; };
template <class T> concept SetType = !DictionaryType<T> && requires(T t, typename T::key_type k) {
    typename T::key_type;
    t.clear();
    t.insert(k);
};
template <class T> concept VectorN = requires { typename T::value_type; { T::length() }; } &&
                                     std::is_arithmetic_v<typename T::value_type> && !StringLike<T>;
template <class T> concept OneDimArray = IsOptional<T>::value && IsVector<typename T::value_type>::value;
template <class T> concept ValueKind = std::is_arithmetic_v<T> || std::is_enum_v<T> || VectorN<T>;

template <class T> const char* TypeName() {
    if constexpr (std::same_as<T, bool>) return "bool";
    else if constexpr (std::same_as<T, char>) return "char";
    else if constexpr (std::same_as<T, float>) return "float";
    else if constexpr (std::same_as<T, double>) return "double";
    else if constexpr (std::is_integral_v<T>) {
        constexpr bool s = std::is_signed_v<T>;
        if constexpr (sizeof(T) == 1) return s ? "sbyte" : "byte";
        else if constexpr (sizeof(T) == 2) return s ? "short" : "ushort";
        else if constexpr (sizeof(T) == 4) return s ? "int" : "uint";
        else return s ? "long" : "ulong";
    } else if constexpr (StringLike<T>) return "string";
    else if constexpr (std::is_enum_v<T>) return DescribeEnum(T{}).typeName;
    else if constexpr (RecordType<T>) return T::Fields().typeName;
    else if constexpr (DictionaryType<T>) return "Dictionary";
    else if constexpr (IsVector<T>::value) return "List";
    else if constexpr (SetType<T>) return "Set";
    else if constexpr (VectorN<T>) return T::length() == 2 ? "Vector2" : "Vector3";
    else if constexpr (std::same_as<T, engine::JsonNode>) return "JsonNode";
    else return "object";
}

}  // namespace binder

// Text conversion: also used for dictionary keys and comma-separated entries.
template <class T>
T StringToObject(const std::string& text) {
    using namespace binder;
    if constexpr (StringLike<T>) {
        return T(text);
    } else if constexpr (std::same_as<T, bool>) {
        return ToBool(text);
    } else if constexpr (std::same_as<T, char>) {
        return ToChar(text);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return static_cast<T>(ToSigned(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), TypeName<T>()));
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(ToUnsigned(text, std::numeric_limits<T>::max(), TypeName<T>()));
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(ToFloating(text, sizeof(T) == sizeof(float), TypeName<T>()));
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        long long lo = static_cast<long long>(std::numeric_limits<U>::min());
        long long hi = std::numeric_limits<U>::max() > static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                           ? std::numeric_limits<long long>::max()
                           : static_cast<long long>(std::numeric_limits<U>::max());
        return static_cast<T>(ToEnum(text, DescribeEnum(T{}), lo, hi));
    } else {
        ThrowCannotCast(TypeName<T>());
    }
}

template <class T> void NodeToObject(T& target, const engine::JsonNode* node);

namespace binder {

template <class E>
E FreshBound(const engine::JsonNode& node) {
    E value{};
    NodeToObject(value, &node);
    return value;
}

// Elements of a one-dimensional array, as many as both have.
template <class E, class A>
void BindArrayElements(std::vector<E, A>& array, const engine::JsonNode& node) {
    int n = std::min(static_cast<int>(array.size()), node.Count());
    for (int i = 0; i < n; ++i) {
        const engine::JsonNode* e = node.At(i);
        if constexpr (StringLike<E>) {
            array[static_cast<size_t>(i)] = e->Text();
        } else if constexpr (ValueKind<E>) {
            E current = array[static_cast<size_t>(i)];  // (vector<bool> hands out proxies)
            NodeToObject(current, e);
            array[static_cast<size_t>(i)] = current;
        } else {
            array[static_cast<size_t>(i)] = FreshBound<E>(*e);
        }
    }
}

// Comma-separated entries, never trimmed, empty ones kept.
template <class Add>
void ForEachCommaPiece(const std::string& text, Add add) {
    if (text.empty()) return;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        add(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

template <class C, class Add>
void FillCollection(const engine::JsonNode& node, Add add) {
    using E = std::remove_cvref_t<typename C::value_type>;
    if (node.IsArray()) {
        for (int i = 0; i < node.Count(); ++i) {
            if constexpr (StringLike<E>) add(E(node.At(i)->Text()));
            else add(FreshBound<E>(*node.At(i)));
        }
    } else {
        ForEachCommaPiece(node.Text(), [&](const std::string& piece) { add(StringToObject<E>(piece)); });
    }
}

template <class D>
void BindDictionary(D& dict, const engine::JsonNode& node) {
    using K = typename D::key_type;
    using V = typename D::mapped_type;
    if (!node.IsObject()) ThrowNotAnObject(TypeName<D>(), node);
    for (int i = 0; i < node.Count(); ++i) {
        K key = StringToObject<K>(node.NameAt(i));
        if constexpr (StringLike<V>) dict.insert_or_assign(std::move(key), V(node.At(i)->Text()));
        else dict.insert_or_assign(std::move(key), FreshBound<V>(*node.At(i)));
    }
}

template <class E>
void BindArray2D(Array2D<E>& array, const engine::JsonNode& node) {
    int rows = std::min(array.GetLength(0), node.Count());
    for (int i = 0; i < rows; ++i) {
        const engine::JsonNode* row = node.At(i);
        int columns = std::min(array.GetLength(1), row->Count());
        for (int j = 0; j < columns; ++j) {
            E value = std::is_class_v<E> && !VectorN<E> ? E{} : array(i, j);
            NodeToObject(value, row->At(j));
            array(i, j) = std::move(value);
        }
    }
}

// Field binding for one present member.
template <class F>
void BindFieldValue(F& field, const engine::JsonNode& member) {
    if constexpr (OneDimArray<F>) {
        typename F::value_type array(static_cast<size_t>(member.Count()));
        BindArrayElements(array, member);
        field = std::move(array);
    } else if constexpr (IsArray2D<F>::value) {
        // kept as allocated by the owner
    } else if constexpr (IsOptionalArray2D<F>::value) {
        if (!field) LogTwoDimensionsMissing();
    } else if constexpr (IsArray3D<F>::value) {
        field = F{};
    } else if constexpr (IsOptionalArray3D<F>::value) {
        field.reset();
    } else if constexpr (StringLike<F>) {
        field = member.Text();
    } else if constexpr (IsOptional<F>::value) {
        field = FreshBound<typename F::value_type>(member);
    } else {
        field = FreshBound<F>(member);
    }
}

template <class M> struct MemberTraits;
template <class C, class F> struct MemberTraits<F C::*> {
    using Class = C;
    using Field = F;
};

template <auto Member>
void BindMember(void* record, const engine::JsonNode& member) {
    using Traits = MemberTraits<decltype(Member)>;
    BindFieldValue(static_cast<typename Traits::Class*>(record)->*Member, member);
}

}  // namespace binder

// Binds `node` into `target`. A null node ("missing", or no document) leaves
// the target untouched; so does an absent target (an empty optional).
template <class T>
void NodeToObject(T& target, const engine::JsonNode* node) {
    using namespace binder;
    if (!node) return;
    if constexpr (std::same_as<T, engine::JsonNode>) {
        target = *node;
    } else if constexpr (StringLike<T>) {
        if constexpr (IsOptional<T>::value) {
            if (!target) return;
        }
        target = node->Text();
    } else if constexpr (DictionaryType<T>) {
        BindDictionary(target, *node);
    } else if constexpr (IsArray2D<T>::value) {
        BindArray2D(target, *node);
    } else if constexpr (OneDimArray<T>) {
        if (target) BindArrayElements(*target, *node);
    } else if constexpr (IsOptional<T>::value) {
        if (target) NodeToObject(*target, node);
    } else if constexpr (IsArray3D<T>::value) {
        // not read from documents
    } else if constexpr (IsVector<T>::value) {
        target.clear();
        FillCollection<T>(*node, [&](auto&& v) { target.push_back(std::forward<decltype(v)>(v)); });
    } else if constexpr (SetType<T>) {
        target.clear();
        FillCollection<T>(*node, [&](auto&& v) { target.insert(std::forward<decltype(v)>(v)); });
    } else if constexpr (VectorN<T>) {
        T v{};
        for (int i = 0; i < static_cast<int>(T::length()); ++i) {
            const engine::JsonNode* e = node->At(i);
            v[i] = static_cast<typename T::value_type>(e ? e->Number() : 0.0);
        }
        target = v;
    } else if constexpr (RecordType<T>) {
        BindRecord(&target, T::Fields(), *node);
    } else {
        target = StringToObject<T>(node->Text());
    }
}

template <auto Member>
FieldInfo Field(const char* name, bool ignored = false) {
    return FieldInfo{name, &binder::BindMember<Member>, ignored};
}

}  // namespace kavrin

// One line per field, the field's own name as the member name.
#define KAVRIN_FIELD(f) ::kavrin::Field<&Self::f>(#f)
// In-memory state: never read from a file.
#define KAVRIN_IGNORED(f) ::kavrin::Field<&Self::f>(#f, true)
