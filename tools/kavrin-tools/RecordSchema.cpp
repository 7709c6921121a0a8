/*
 * Describes each content record as a list of named fields, so that code can create, bind, write
 * and search a record without knowing its C++ type. VIEW turns a member into a FieldView,
 * MakeSchema joins the views with functions for the type, and SchemaOf keeps one schema per type.
 * Writing goes down the same path: a schema's write calls each field's write, which calls ToJson,
 * which comes back to SchemaOf for nested records. Output follows the order of the VIEW lists.
 */
#include "RecordSchema.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>

#include "content/AdventureCfg.h"
#include "content/Binder.h"
#include "content/KavrinCfg.h"
#include "content/MachineForm.h"
#include "content/LoadLocalization.h"

namespace kavrin::tools {

namespace {

using Json = nlohmann::ordered_json;

// The specialisations must be declared before the templates below use them, or those would pick
// the general form, which has no body. A new record type needs a declaration here, a definition
// with its VIEW list and an entry in AllSchemas.
template <class R> const RecordSchema& SchemaOf();
template <> const RecordSchema& SchemaOf<CodeCfg>();
template <> const RecordSchema& SchemaOf<HintCfg>();
template <> const RecordSchema& SchemaOf<AnswerCfg>();
template <> const RecordSchema& SchemaOf<HiddenObjectCfg>();
template <> const RecordSchema& SchemaOf<MachineCfg>();
template <> const RecordSchema& SchemaOf<EventCfg>();
template <> const RecordSchema& SchemaOf<AdventureCfg>();
template <> const RecordSchema& SchemaOf<ActCfg>();
template <> const RecordSchema& SchemaOf<BoxCfg>();
template <> const RecordSchema& SchemaOf<KavrinCfg>();
template <> const RecordSchema& SchemaOf<Nolvarine::LoadLocalization>();
template <> const RecordSchema& SchemaOf<MachineFormToggle>();
template <> const RecordSchema& SchemaOf<MachineFormCounter>();
template <> const RecordSchema& SchemaOf<MachineFormCfg>();

// Kept apart from IsVector because an optional list can be absent, which ToJson writes as null,
// while a plain list with nothing in it is written as [].
template <class T> struct IsOptionalVector : std::false_type {};
template <class T> struct IsOptionalVector<std::optional<std::vector<T>>> : std::true_type {
    using Element = T;
};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};
template <class T> struct IsStringMap : std::false_type {};
template <> struct IsStringMap<Dictionary<std::string, std::string>> : std::true_type {};

template <class T> concept Record = binder::RecordType<T>;

// Floats as their shortest decimal text, so 0.1f prints 0.1 and not the
// double nearest to the float.
// (The fewest digits that read back as the same float; the browser's
// library has no floating-point to_chars.)
Json FloatJson(float v) {
    char buffer[32];
    // 0.25f fails with one digit, which gives 0.2, and passes with two. Nine digits are enough for
    // any finite float.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buffer, nullptr) == v) return std::strtod(buffer, nullptr);
    }
    // Reached by a NaN, which equals nothing, not even itself.
    return v;
}

template <class E> Json EnumJson(E value) {
    const EnumInfo& info = DescribeEnum(value);
    long long n = static_cast<long long>(value);
    for (const EnumMember& m : info.members)
        if (m.value == n) return m.name;  // the first name of a value ("Resource" for 12)
    return n;  // a number that no member has (the binder accepts any number)
}

// Picks the form by type at compile time. The float test must stand before the arithmetic one, or
// 0.1f would go out as 0.10000000149011612. Lists and records recurse until only plain values are
// left.
template <class T> Json ToJson(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatJson(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return EnumJson(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (IsOptionalVector<T>::value) {
        if (!value) return nullptr;  // absent: the file had no such member
        return ToJson(*value);
    } else if constexpr (IsVector<T>::value) {
        Json out = Json::array();
        for (const auto& e : value) out.push_back(ToJson(e));
        return out;
    } else if constexpr (IsStringMap<T>::value) {
        // Json here keeps the order of insertion, so the entries are sorted by key first;
        // otherwise the text would depend on the dictionary's own order. Sorting pointers spares a
        // copy of the strings.
        std::vector<const std::pair<const std::string, std::string>*> entries;
        for (const auto& e : value) entries.push_back(&e);
        std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
        Json out = Json::object();
        for (auto* e : entries) out[e->first] = e->second;
        return out;
    } else {
        // The test depends on T, so it fires only for a field type that no branch above took.
        static_assert(Record<T>, "a field kind the tools do not know");
        return SchemaOf<T>().write(&value);
    }
}

// An optional vector is an Array and a plain one a List, each with a Record form when the elements
// are records; numbers, flags and enums all end as Value.
template <class F> constexpr FieldShape ShapeOf() {
    if constexpr (std::is_same_v<F, std::string>) return FieldShape::Text;
    else if constexpr (IsOptionalVector<F>::value)
        return Record<typename IsOptionalVector<F>::Element> ? FieldShape::RecordArray : FieldShape::Array;
    else if constexpr (IsVector<F>::value)
        return Record<typename IsVector<F>::Element> ? FieldShape::RecordList : FieldShape::List;
    else if constexpr (IsStringMap<F>::value) return FieldShape::Dictionary;
    else return FieldShape::Value;
}

// Gives the schema of a list's elements, or null for anything else, lists of plain values
// included. It runs while the outer schema is being built, so element schemas are finished first.
// A record that contained itself through its lists would re-enter the set-up of its own static,
// which C++ does not allow.
template <class F> const RecordSchema* ElementSchema() {
    if constexpr (IsOptionalVector<F>::value) {
        using E = typename IsOptionalVector<F>::Element;
        if constexpr (Record<E>) return &SchemaOf<E>();
    } else if constexpr (IsVector<F>::value) {
        using E = typename IsVector<F>::Element;
        if constexpr (Record<E>) return &SchemaOf<E>();
    }
    return nullptr;
}

template <class M> struct Member;
template <class C, class F> struct Member<F C::*> {
    using Class = C;
    using Field = F;
};

// The member is a template argument, so each field gets a plain function with nothing to store.
// The void pointer must point to the member's own class, as nothing checks it.
template <auto M> Json WriteMember(const void* record) {
    using Traits = Member<decltype(M)>;
    return ToJson(static_cast<const typename Traits::Class*>(record)->*M);
}

template <auto M> FieldView View(const char* name) {
    using F = typename Member<decltype(M)>::Field;
    return FieldView{name, ShapeOf<F>(), ElementSchema<F>(), &WriteMember<M>};
}

template <class R> RecordSchema MakeSchema(std::vector<FieldView> fields) {
    RecordSchema s;
    s.typeName = R::Fields().typeName;
    s.binderInfo = &R::Fields;
    s.fields = std::move(fields);
    // The caller owns what create returns and must hand it to destroy of the same schema, since
    // the delete needs the true type behind the void pointer.
    s.create = [] { return static_cast<void*>(new R()); };
    s.destroy = [](void* r) { delete static_cast<R*>(r); };
    s.bind = [](void* r, const engine::JsonNode& node) { NodeToObject(*static_cast<R*>(r), &node); };
    // Looks the schema up when called and does not capture s, a local that is gone by then.
    s.write = [](const void* r) {
        Json out = Json::object();
        for (const FieldView& f : SchemaOf<R>().fields) out[f.name] = f.write(r);
        return out;
    };
    return s;
}

// Takes the name and the pointer from one word, so the name in the output cannot drift from the
// member's own.
#define VIEW(f) View<&Self::f>(#f)

// The schema is built at the first call and then stays at one address, so others may keep pointers
// to it and compare them. The same holds for each SchemaOf below.
template <> const RecordSchema& SchemaOf<CodeCfg>() {
    using Self = CodeCfg;
    static const RecordSchema s = MakeSchema<Self>({VIEW(number), VIEW(locale), VIEW(type), VIEW(extraNumber),
                                                    VIEW(objectNumber), VIEW(eventNumber), VIEW(soundName),
                                                    VIEW(caption), VIEW(musicName), VIEW(cardsToTake), VIEW(cardsToDiscard),
                                                    VIEW(message)});
    return s;
}

template <> const RecordSchema& SchemaOf<HintCfg>() {
    using Self = HintCfg;
    static const RecordSchema s =
        MakeSchema<Self>({VIEW(number), VIEW(hasMoreHint), VIEW(hasSolution), VIEW(objectNumber), VIEW(message)});
    return s;
}

template <> const RecordSchema& SchemaOf<AnswerCfg>() {
    using Self = AnswerCfg;
    static const RecordSchema s = MakeSchema<Self>({VIEW(hintNumber), VIEW(message), VIEW(cards), VIEW(code)});
    return s;
}

template <> const RecordSchema& SchemaOf<HiddenObjectCfg>() {
    using Self = HiddenObjectCfg;
    static const RecordSchema s =
        MakeSchema<Self>({VIEW(number), VIEW(hintName), VIEW(time), VIEW(nextObject), VIEW(message)});
    return s;
}

template <> const RecordSchema& SchemaOf<MachineCfg>() {
    using Self = MachineCfg;
    static const RecordSchema s =
        MakeSchema<Self>({VIEW(number), VIEW(name), VIEW(objectNumber), VIEW(eventNumber), VIEW(solutions),
                          VIEW(cardsToTake), VIEW(cardsToDiscard), VIEW(message)});
    return s;
}

template <> const RecordSchema& SchemaOf<EventCfg>() {
    using Self = EventCfg;
    static const RecordSchema s = MakeSchema<Self>(
        {VIEW(number), VIEW(type), VIEW(extraNumber), VIEW(time), VIEW(nextEvent), VIEW(soundName),
         VIEW(caption), VIEW(musicName), VIEW(musicType), VIEW(resourceName), VIEW(message), VIEW(cardsToTake),
         VIEW(cardsToDiscard)});
    return s;
}

// Moving a VIEW changes the order of the written text, though not how a record is bound. Members
// whose elements are records pull in those schemas here, at the first call.
template <> const RecordSchema& SchemaOf<AdventureCfg>() {
    using Self = AdventureCfg;
    static const RecordSchema s = MakeSchema<Self>(
        {VIEW(hideIfNotLocalized), VIEW(ID), VIEW(number), VIEW(displayName), VIEW(difficulty), VIEW(useMachine),
         VIEW(useCode), VIEW(hiddenObjectMode), VIEW(skinName), VIEW(fontName), VIEW(timerFontName),
         VIEW(musicFilename), VIEW(maxTime), VIEW(totalTime), VIEW(penaltyTime), VIEW(wrongCodePenaltyTime),
         VIEW(scoreOvertime), VIEW(scoreHints), VIEW(codes), VIEW(hiddenObjects), VIEW(hints), VIEW(answers),
         VIEW(machines), VIEW(events), VIEW(languages), VIEW(acts)});
    return s;
}

template <> const RecordSchema& SchemaOf<ActCfg>() {
    using Self = ActCfg;
    static const RecordSchema s = MakeSchema<Self>({VIEW(title), VIEW(code), VIEW(machine)});
    return s;
}

template <> const RecordSchema& SchemaOf<BoxCfg>() {
    using Self = BoxCfg;
    static const RecordSchema s =
        MakeSchema<Self>({VIEW(visible), VIEW(hideIfNotLocalized), VIEW(languages), VIEW(soonLanguages), VIEW(ID),
                          VIEW(displayName), VIEW(adventures)});
    return s;
}

template <> const RecordSchema& SchemaOf<KavrinCfg>() {
    using Self = KavrinCfg;
    static const RecordSchema s = MakeSchema<Self>({VIEW(boxes)});
    return s;
}

// The member "untranslated" has no view here, so Find does not know it; ToolMember answers for it.
template <> const RecordSchema& SchemaOf<Nolvarine::LoadLocalization>() {
    using Self = Nolvarine::LoadLocalization;
    static const RecordSchema s = MakeSchema<Self>({VIEW(language), VIEW(localizations)});
    return s;
}

template <> const RecordSchema& SchemaOf<MachineFormToggle>() {
    using Self = MachineFormToggle;
    static const RecordSchema s = MakeSchema<Self>(
        {VIEW(caption), VIEW(requiredValue), VIEW(resetValue), VIEW(solutionIndex), VIEW(startValue), VIEW(colour),
         VIEW(mark)});
    return s;
}

template <> const RecordSchema& SchemaOf<MachineFormCounter>() {
    using Self = MachineFormCounter;
    static const RecordSchema s = MakeSchema<Self>({VIEW(requiredValue), VIEW(resetValue), VIEW(increment)});
    return s;
}

template <> const RecordSchema& SchemaOf<MachineFormCfg>() {
    using Self = MachineFormCfg;
    static const RecordSchema s =
        MakeSchema<Self>({VIEW(kind), VIEW(title), VIEW(text), VIEW(picture), VIEW(showHelp), VIEW(throwError),
                          VIEW(hintButtons), VIEW(toggles), VIEW(labels)});
    return s;
}

#undef VIEW

}  // namespace

// Compares whole names, case included. The pointer leads into fields, so it lasts only as long as
// the schema's list; an unknown name gives null.
const FieldView* RecordSchema::Find(const std::string& name) const {
    for (const FieldView& f : fields)
        if (name == f.name) return &f;
    return nullptr;
}

// The templates above are local to this source, so other code comes in through these four, for the
// records that fill a whole file, or through AllSchemas.
const RecordSchema& AdventureSchema() { return SchemaOf<AdventureCfg>(); }
const RecordSchema& CatalogueSchema() { return SchemaOf<KavrinCfg>(); }
const RecordSchema& StringTableSchema() { return SchemaOf<Nolvarine::LoadLocalization>(); }
const RecordSchema& MachineFormSchema() { return SchemaOf<MachineFormCfg>(); }

bool ToolMember(const RecordSchema& schema, const std::string& name) {
    // Comparing addresses is enough, as each type has one schema; the same name in another record
    // gives false.
    return &schema == &StringTableSchema() && name == "untranslated";
}

const std::vector<const RecordSchema*>& AllSchemas() {
    // Nothing ties this list to the declarations at the top: a type left out here still works
    // through SchemaOf, but code that walks the list would miss it.
    static const std::vector<const RecordSchema*> all{
        &SchemaOf<AdventureCfg>(), &SchemaOf<CodeCfg>(),    &SchemaOf<HiddenObjectCfg>(),
        &SchemaOf<HintCfg>(),      &SchemaOf<AnswerCfg>(),  &SchemaOf<MachineCfg>(),
        &SchemaOf<EventCfg>(),     &SchemaOf<KavrinCfg>(),  &SchemaOf<BoxCfg>(),
        &SchemaOf<Nolvarine::LoadLocalization>(), &SchemaOf<MachineFormCfg>(), &SchemaOf<MachineFormToggle>(),
        &SchemaOf<MachineFormCounter>(), &SchemaOf<ActCfg>(),
    };
    return all;
}

std::string CanonicalText(const Json& value) {
    // Bad UTF-8 is replaced by a substitute character where the default would throw, and letters
    // beyond ASCII are written as they are, not as escapes.
    return value.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace kavrin::tools
