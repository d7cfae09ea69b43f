#pragma once
#include <array>
#include <concepts>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/content/GraphRecord.h"
#include "engine/content/JsonTree.h"
#include "engine/content/KindRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace zv {

// Object graphs in JSON: records that own arrays of records (possibly of several kinds) and
// point at each other, read in one load with every reference resolved, and written back.
//
// A record type describes itself once; the same function serves loading and writing:
//   void Describe(zv::GraphReader& r, Card& c) {        // or a member void Describe(GraphReader&)
//       r.Field("CardNumber", c.CardNumber);            // bool, integers, floats, strings, enums
//       r.RefList("Effects", c.Effects);                //   (as integers), Vec2 [x, y], Vec3
//       r.Ref("HigherLevelCard", c.HigherLevelCard);    //   [x, y, z], Color [r, g, b(, a)],
//   }                                                   //   nested records, lists of any of them
//   void Describe(zv::GraphReader& r, Catalogue& d) {
//       r.Owned("Effects", d.Effects);                  // std::vector<std::unique_ptr<Effect>>
//       r.OwnedArray("Cards", d.Cards);                 // std::vector<Card>
//   }
// A kind describes its base first: Describe(r, static_cast<Effect&>(e)); then its own fields.
// Declare a free Describe beside its type (same header, same namespace): it is found by
// argument-dependent lookup wherever the type is loaded.
//
// The document:
//   { "Effects": [ {"$kind": "StatEffect", "Key": "stat_max_hp", "value": 5}, ... ],
//     "Cards":   [ {"CardNumber": 1001, "Effects": ["@Effects/0"], "HigherLevelCard": "@Cards/1"} ] }
// - Every array or object the document owns has a path: the field names and indices from
//   the root, joined by '/': "Effects/0", "Cards/3/UpgradeDatas/1", "PlayerStats".
// - A reference is a string "@" + path; null is no reference. References may point forwards,
//   into their own array, or into any other owned array: every owned element is created
//   before any field is filled. One object referenced many times stays one object.
// - An element of an owned array of a base type names its kind with "$kind" (see
//   KindRegistry); without it the base type itself is made, when it can be.
//
// Faults never stop a load and never throw: each logs one error line naming the document,
// the field path and the offending value, and goes into the GraphReport.
// - An unknown key is ignored; an absent key keeps the field's value (its default).
// - A value of the wrong type keeps the field's value. A list of plain values is taken only
//   when every entry has the right type; in a list of records a bad entry keeps its defaults.
// - A reference to a missing path, an empty slot or an object of another type stays null.
//   In a reference list such entries are dropped, so the list never holds null.
// - An owned element whose kind is unknown, that names no kind where the base cannot be
//   made, or that is not an object, leaves a null slot: positions (and so IDs that are
//   positions) never shift. A null element in the document is a null slot too, silently.
//   In an OwnedArray (elements by value) such an element keeps its defaults instead.
// - An owned key written twice, or two owned fields on one path: only the first is read and
//   referenced.
//
// Lifetime: references point into the containers the load filled. Keep the root where it
// is: moving it keeps them valid, copying it does not (the copy's references point into the
// original). Describe must visit the same fields whatever the values read so far.
//
// This header is the reader itself, for the sources that describe or load records; a
// header that only names the reader or a report includes engine/content/GraphRecord.h.
// How a container's static type reaches the object's dynamic type and complete address.
struct GraphTypeOps {
    const std::type_info* Type;
    const std::type_info& (*DynamicType)(const void*);
    void* (*Complete)(void*);
};

// One object a document owns, seen through its container's element type.
struct GraphTarget {
    void* Ptr = nullptr; // null for an empty slot
    const GraphTypeOps* Ops = nullptr;
};

template <class S> const GraphTypeOps& GraphTypeOpsOf() {
    static const GraphTypeOps ops{
        &typeid(S), [](const void* p) -> const std::type_info& { return typeid(*static_cast<const S*>(p)); },
        [](void* p) -> void* {
            if constexpr (std::is_polymorphic_v<S>)
                return dynamic_cast<void*>(static_cast<S*>(p));
            else
                return p;
        }};
    return ops;
}

class GraphReader;

template <class T>
concept GraphRecord = requires(GraphReader& r, T& v) {
    v.Describe(r);
}
|| requires(GraphReader& r, T& v) {
    Describe(r, v);
};

// Describes a record through its member Describe, or else a free Describe(GraphReader&, T&).
template <class T> void DescribeRecord(GraphReader& reader, T& value) {
    static_assert(GraphRecord<T>, "a record type needs Describe(zv::GraphReader&, T&) or a member Describe");
    if constexpr (requires { value.Describe(reader); })
        value.Describe(reader);
    else
        Describe(reader, value);
}

namespace graph_detail {
template <class T> struct VectorOf : std::false_type {};
template <class U, class A> struct VectorOf<std::vector<U, A>> : std::true_type { using Elem = U; };
template <class T> struct ArrayOf : std::false_type {};
template <class U, std::size_t N> struct ArrayOf<std::array<U, N>> : std::true_type {
    using Elem = U;
    static constexpr std::size_t Size = N;
};

// A leaf holds no record, so it owns nothing and is read in one go.
template <class T> constexpr bool IsLeaf() {
    if constexpr (VectorOf<T>::value)
        return IsLeaf<typename VectorOf<T>::Elem>();
    else if constexpr (ArrayOf<T>::value)
        return IsLeaf<typename ArrayOf<T>::Elem>();
    else
        return !GraphRecord<T>;
}

template <class T, bool = std::is_enum_v<T>> struct IntegerOf { using Type = T; };
template <class T> struct IntegerOf<T, true> { using Type = std::underlying_type_t<T>; };

template <class T> const void* CompleteAddress(const T* p) {
    if constexpr (std::is_polymorphic_v<T>)
        return dynamic_cast<const void*>(p);
    else
        return p;
}
} // namespace graph_detail

// The one visitor that record descriptions talk to, for loading and writing alike.
// Use it through LoadGraph / WriteGraph below.
class GraphReader {
public:
    enum class Mode { Create, Fill, Collect, Write };

    explicit GraphReader(std::string_view document);

    Mode CurrentMode() const { return m_Mode; }
    bool IsLoading() const { return m_Mode == Mode::Create || m_Mode == Mode::Fill; }
    // Position of the innermost owned element being described in its array; -1 outside one.
    int ElementIndex() const { return m_ElementIndex; }

    template <class T> void Field(std::string_view name, T& value) {
        switch (m_Mode) {
        case Mode::Create:
            if constexpr (!graph_detail::IsLeaf<T>()) {
                const Node n = Member(name);
                if (n == JsonTree::NONE) return;
                PathScope path(*this, name);
                CreateValue(n, value);
            }
            return;
        case Mode::Fill: {
            const Node n = Member(name);
            if (n == JsonTree::NONE) return;
            if constexpr (graph_detail::IsLeaf<T>()) {
                // The path is only wanted for the log line, so most fields never build it.
                if (ReadLeaf(n, value)) return;
                PathScope path(*this, name);
                WrongType(n, ExpectedName<T>());
            } else {
                PathScope path(*this, name);
                FillValue(n, value);
            }
            return;
        }
        case Mode::Collect:
            if constexpr (!graph_detail::IsLeaf<T>()) {
                PathScope path(*this, name);
                CollectValue(value);
            }
            return;
        case Mode::Write: {
            PathScope path(*this, name);
            WriteValue(value, OutMember(name));
            return;
        }
        }
    }

    template <class T> void Ref(std::string_view name, T*& value) {
        using U = std::remove_const_t<T>;
        if (m_Mode == Mode::Fill) {
            const Node n = Member(name);
            if (n == JsonTree::NONE) return;
            PathScope path(*this, name);
            if (m_Tree.TypeOf(n) == JsonTree::Type::Null) {
                value = nullptr;
            } else if (IsReference(n)) {
                value = Resolve<U>(m_Tree.String(n));
            } else {
                WrongType(n, "a reference \"@path\"");
            }
        } else if (m_Mode == Mode::Write) {
            PathScope path(*this, name);
            WriteReference(value ? graph_detail::CompleteAddress<U>(value) : nullptr, OutMember(name));
        }
    }

    template <class T> void RefList(std::string_view name, std::vector<T*>& values) {
        using U = std::remove_const_t<T>;
        if (m_Mode == Mode::Fill) {
            const Node n = Member(name);
            if (n == JsonTree::NONE) return;
            PathScope path(*this, name);
            if (m_Tree.TypeOf(n) != JsonTree::Type::Array) {
                WrongType(n, "a list of references");
                return;
            }
            std::vector<T*> out;
            out.reserve(m_Tree.Size(n));
            for (std::uint32_t i = 0; i < m_Tree.Size(n); ++i) {
                const Node e = m_Tree.Element(n, i);
                PathScope entry(*this, i);
                if (!IsReference(e)) {
                    Problem(GraphProblemKind::BadElement, "is not a reference; dropped");
                } else if (U* p = Resolve<U>(m_Tree.String(e))) {
                    out.push_back(p);
                }
            }
            values = std::move(out);
        } else if (m_Mode == Mode::Write) {
            PathScope path(*this, name);
            nlohmann::ordered_json& out = OutMember(name);
            out = nlohmann::ordered_json::array();
            for (std::size_t i = 0; i < values.size(); ++i) {
                PathScope entry(*this, i);
                out.push_back(nullptr);
                WriteReference(values[i] ? graph_detail::CompleteAddress<U>(values[i]) : nullptr, out.back());
            }
        }
    }

    // One object the document owns, by the same rules as an owned array's elements.
    template <class T> void Owned(std::string_view name, std::unique_ptr<T>& value) {
        PathScope path(*this, name);
        switch (m_Mode) {
        case Mode::Create: {
            const Node n = OwnedMember(name);
            if (n == JsonTree::NONE) return;
            value = CreateOwned<T>(n);
            if (!value) return;
            RegisterSingle(GraphTarget{value.get(), &GraphTypeOpsOf<T>()});
            DescribeOwnedAt(n, *value);
            return;
        }
        case Mode::Fill: {
            const Node n = Member(name);
            if (n != JsonTree::NONE && value && m_Tree.TypeOf(n) == JsonTree::Type::Object)
                DescribeOwnedAt(n, *value);
            return;
        }
        case Mode::Collect:
            if (value) {
                Collected(graph_detail::CompleteAddress<T>(value.get()));
                DescribeOwned(*value);
            }
            return;
        case Mode::Write:
            WriteOwned(value.get(), OutMember(name));
            return;
        }
    }

    template <class T> void Owned(std::string_view name, std::vector<std::unique_ptr<T>>& values) {
        PathScope path(*this, name);
        switch (m_Mode) {
        case Mode::Create: {
            std::vector<GraphTarget>* targets = nullptr;
            const Node n = CreateOwnedList(name, values, targets);
            if (n == JsonTree::NONE) return;
            for (std::uint32_t i = 0; i < m_Tree.Size(n); ++i) {
                const Node e = m_Tree.Element(n, i);
                PathScope entry(*this, i);
                values[i] = CreateOwned<T>(e);
                if (!values[i]) continue;
                if (targets) (*targets)[i] = GraphTarget{values[i].get(), &GraphTypeOpsOf<T>()};
                ElementScope element(*this, i);
                DescribeOwnedAt(e, *values[i]);
            }
            return;
        }
        case Mode::Fill: {
            const Node n = FilledList(name, values.size());
            if (n == JsonTree::NONE) return;
            for (std::uint32_t i = 0; i < values.size(); ++i) {
                if (!values[i]) continue;
                PathScope entry(*this, i);
                ElementScope element(*this, i);
                DescribeOwnedAt(m_Tree.Element(n, i), *values[i]);
            }
            return;
        }
        case Mode::Collect:
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (!values[i]) continue;
                PathScope entry(*this, i);
                ElementScope element(*this, static_cast<std::uint32_t>(i));
                Collected(graph_detail::CompleteAddress<T>(values[i].get()));
                DescribeOwned(*values[i]);
            }
            return;
        case Mode::Write: {
            nlohmann::ordered_json& out = OutMember(name);
            out = nlohmann::ordered_json::array();
            for (std::size_t i = 0; i < values.size(); ++i) {
                PathScope entry(*this, i);
                ElementScope element(*this, static_cast<std::uint32_t>(i));
                out.push_back(nullptr);
                WriteOwned(values[i].get(), out.back());
            }
            return;
        }
        }
    }

    // An owned array of records held by value; its elements can be referenced like any other.
    template <class T> void OwnedArray(std::string_view name, std::vector<T>& values) {
        static_assert(GraphRecord<T>, "an owned array holds records");
        PathScope path(*this, name);
        switch (m_Mode) {
        case Mode::Create: {
            std::vector<GraphTarget>* targets = nullptr;
            const Node n = CreateOwnedList(name, values, targets);
            if (n == JsonTree::NONE) return;
            for (std::uint32_t i = 0; i < m_Tree.Size(n); ++i) {
                if (targets) (*targets)[i] = GraphTarget{&values[i], &GraphTypeOpsOf<T>()};
                const Node e = m_Tree.Element(n, i);
                PathScope entry(*this, i);
                if (m_Tree.TypeOf(e) == JsonTree::Type::Object) {
                    ElementScope element(*this, i);
                    ObjectScope object(*this, e);
                    DescribeRecord(*this, values[i]);
                } else if (m_Tree.TypeOf(e) != JsonTree::Type::Null) {
                    Problem(GraphProblemKind::BadElement, "is not an object; keeping the defaults");
                }
            }
            return;
        }
        case Mode::Fill: {
            const Node n = FilledList(name, values.size());
            if (n == JsonTree::NONE) return;
            for (std::uint32_t i = 0; i < values.size(); ++i) {
                const Node e = m_Tree.Element(n, i);
                if (m_Tree.TypeOf(e) != JsonTree::Type::Object) continue;
                PathScope entry(*this, i);
                ElementScope element(*this, i);
                ObjectScope object(*this, e);
                DescribeRecord(*this, values[i]);
            }
            return;
        }
        case Mode::Collect:
            for (std::size_t i = 0; i < values.size(); ++i) {
                PathScope entry(*this, i);
                ElementScope element(*this, static_cast<std::uint32_t>(i));
                Collected(graph_detail::CompleteAddress<T>(&values[i]));
                DescribeRecord(*this, values[i]);
            }
            return;
        case Mode::Write: {
            nlohmann::ordered_json& out = OutMember(name);
            out = nlohmann::ordered_json::array();
            for (std::size_t i = 0; i < values.size(); ++i) {
                PathScope entry(*this, i);
                ElementScope element(*this, static_cast<std::uint32_t>(i));
                out.push_back(nlohmann::ordered_json::object());
                OutScope scope(*this, out.back());
                DescribeRecord(*this, values[i]);
            }
            return;
        }
        }
    }
    template <class T> void OwnedArray(std::string_view name, std::vector<std::unique_ptr<T>>& values) {
        Owned(name, values);
    }

    // Drivers; LoadGraph and WriteGraph wrap them.
    bool Parse(std::string_view text);
    template <class Root> void Load(Root& root) {
        if (m_Tree.Root() == JsonTree::NONE) return;
        if (m_Tree.TypeOf(m_Tree.Root()) != JsonTree::Type::Object) {
            Problem(GraphProblemKind::WrongType, "the document is not an object; nothing is read");
            return;
        }
        m_Object = m_Tree.Root();
        m_Mode = Mode::Create;
        DescribeRecord(*this, root);
        m_Mode = Mode::Fill;
        DescribeRecord(*this, root);
    }
    template <class Root> nlohmann::ordered_json Write(Root& root) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        m_Mode = Mode::Collect;
        DescribeRecord(*this, root);
        m_Mode = Mode::Write;
        OutScope scope(*this, out);
        DescribeRecord(*this, root);
        return out;
    }
    void Problem(GraphProblemKind kind, std::string_view text);
    GraphReport TakeReport() { return std::move(m_Report); }

private:
    using Node = JsonTree::Node;
    struct Frame {
        std::string_view Name;
        std::int64_t Index; // -1 for a named member
    };
    struct PathScope {
        PathScope(GraphReader& r, std::string_view name) : R(r) { r.m_Path.push_back({name, -1}); }
        PathScope(GraphReader& r, std::size_t index) : R(r) {
            r.m_Path.push_back({{}, static_cast<std::int64_t>(index)});
        }
        ~PathScope() { R.m_Path.pop_back(); }
        GraphReader& R;
    };
    struct ObjectScope {
        ObjectScope(GraphReader& r, Node n) : R(r), Saved(r.m_Object) { r.m_Object = n; }
        ~ObjectScope() { R.m_Object = Saved; }
        GraphReader& R;
        Node Saved;
    };
    struct ElementScope {
        ElementScope(GraphReader& r, std::uint32_t i) : R(r), Saved(r.m_ElementIndex) {
            r.m_ElementIndex = static_cast<int>(i);
        }
        ~ElementScope() { R.m_ElementIndex = Saved; }
        GraphReader& R;
        int Saved;
    };
    struct OutScope {
        OutScope(GraphReader& r, nlohmann::ordered_json& out) : R(r), Saved(r.m_Out) { r.m_Out = &out; }
        ~OutScope() { R.m_Out = Saved; }
        GraphReader& R;
        nlohmann::ordered_json* Saved;
    };

    Node Member(std::string_view name) const { return m_Tree.Find(m_Object, name); }
    // Member() that also reports the key written twice. Inside the member's PathScope.
    Node OwnedMember(std::string_view name);
    // The owned list at name, with `values` sized to it and its slots registered for
    // references in `targets`; NONE, with `values` as they were, when it is absent or (a
    // problem noted) not a list.
    template <class V>
    Node CreateOwnedList(std::string_view name, std::vector<V>& values, std::vector<GraphTarget>*& targets) {
        const Node n = OwnedMember(name);
        if (n == JsonTree::NONE) return n;
        if (m_Tree.TypeOf(n) != JsonTree::Type::Array) {
            WrongType(n, "a list");
            return JsonTree::NONE;
        }
        const std::uint32_t count = m_Tree.Size(n);
        values.clear();
        values.resize(count);
        targets = RegisterArray(count);
        return n;
    }
    // The list at name when it still holds `count` entries, else NONE: a fill leaves an
    // owned list whose length changed alone.
    Node FilledList(std::string_view name, std::size_t count) const {
        const Node n = Member(name);
        if (n == JsonTree::NONE || m_Tree.TypeOf(n) != JsonTree::Type::Array || m_Tree.Size(n) != count)
            return JsonTree::NONE;
        return n;
    }
    nlohmann::ordered_json& OutMember(std::string_view name);
    bool IsReference(Node n) const {
        return m_Tree.TypeOf(n) == JsonTree::Type::String && !m_Tree.String(n).empty() &&
               m_Tree.String(n)[0] == '@';
    }
    void WrongType(Node n, const char* expected);
    std::string CurrentPath() const;

    std::vector<GraphTarget>* RegisterArray(std::uint32_t count);
    void RegisterSingle(GraphTarget target);
    // nullptr when no owned path matches; a target with no object for an empty slot.
    const GraphTarget* FindTarget(std::string_view path) const;
    static std::string TypeName(const std::type_info& type);

    template <class U> U* Resolve(std::string_view reference) {
        const GraphTarget* t = FindTarget(reference.substr(1));
        if (!t) {
            Problem(GraphProblemKind::Unresolved,
                    fmt::format("reference \"{}\" names nothing; left empty", reference));
            return nullptr;
        }
        if (!t->Ptr) {
            Problem(GraphProblemKind::Unresolved,
                    fmt::format("reference \"{}\" names an empty slot; left empty", reference));
            return nullptr;
        }
        if (*t->Ops->Type == typeid(U)) return static_cast<U*>(t->Ptr);
        const std::type_info& dynamic = t->Ops->DynamicType(t->Ptr);
        void* complete = t->Ops->Complete(t->Ptr);
        if (dynamic == typeid(U)) return static_cast<U*>(complete);
        if (const auto* kind = KindRegistry<U>::Find(dynamic)) return kind->FromComplete(complete);
        Problem(GraphProblemKind::WrongReferenceType,
                fmt::format("reference \"{}\" is a {}, not a {}; left empty", reference, TypeName(dynamic),
                            TypeName(typeid(U))));
        return nullptr;
    }

    template <class T> std::unique_ptr<T> CreateOwned(Node e) {
        const JsonTree::Type type = m_Tree.TypeOf(e);
        if (type == JsonTree::Type::Null) return nullptr;
        if (type != JsonTree::Type::Object) {
            Problem(GraphProblemKind::BadElement, "is not an object; the slot is left empty");
            return nullptr;
        }
        const Node kindNode = m_Tree.Find(e, "$kind");
        if (kindNode != JsonTree::NONE) {
            if (m_Tree.TypeOf(kindNode) != JsonTree::Type::String) {
                Problem(GraphProblemKind::UnknownKind, "\"$kind\" is not a string; the slot is left empty");
                return nullptr;
            }
            const std::string_view name = m_Tree.String(kindNode);
            if (const auto* kind = KindRegistry<T>::Find(name)) return kind->Create();
            Problem(GraphProblemKind::UnknownKind,
                    fmt::format("unknown kind \"{}\"; the slot is left empty", name));
            return nullptr;
        }
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            return std::make_unique<T>();
        } else {
            Problem(GraphProblemKind::UnknownKind, "names no \"$kind\"; the slot is left empty");
            return nullptr;
        }
    }

    template <class T> void DescribeOwned(T& value) {
        if (const auto* kind = KindRegistry<T>::Find(typeid(value)))
            kind->Describe(*this, value);
        else
            DescribeRecord(*this, value);
    }
    template <class T> void DescribeOwnedAt(Node n, T& value) {
        ObjectScope object(*this, n);
        DescribeOwned(value);
    }

    template <class T> void WriteOwned(T* value, nlohmann::ordered_json& out) {
        if (!value) {
            out = nullptr;
            return;
        }
        out = nlohmann::ordered_json::object();
        if (const auto* kind = KindRegistry<T>::Find(typeid(*value))) out["$kind"] = kind->Name;
        OutScope scope(*this, out);
        DescribeOwned(*value);
    }

    void Collected(const void* complete);
    void WriteReference(const void* complete, nlohmann::ordered_json& out);

    // --- values ------------------------------------------------------------------------
    bool ReadInteger(Node n, std::int64_t lo, std::int64_t hi, std::int64_t& out) const;
    bool ReadFloats(Node n, float* out, std::uint32_t minCount, std::uint32_t maxCount) const;
    static double ShortDouble(float value);

    template <class T> bool ReadLeaf(Node n, T& value) const {
        using graph_detail::ArrayOf;
        using graph_detail::VectorOf;
        if constexpr (std::is_same_v<T, bool>) {
            if (m_Tree.TypeOf(n) != JsonTree::Type::Bool) return false;
            value = m_Tree.Bool(n);
            return true;
        } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
            using I = typename graph_detail::IntegerOf<T>::Type;
            static_assert(sizeof(I) < 8 || std::is_signed_v<I>, "64-bit unsigned fields are not read");
            std::int64_t i = 0;
            if (!ReadInteger(n, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), i))
                return false;
            value = static_cast<T>(i);
            return true;
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!m_Tree.IsNumber(n)) return false;
            value = static_cast<T>(m_Tree.Number(n));
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (m_Tree.TypeOf(n) != JsonTree::Type::String) return false;
            value.assign(m_Tree.String(n));
            return true;
        } else if constexpr (std::is_same_v<T, Vec2>) {
            float f[2];
            if (!ReadFloats(n, f, 2, 2)) return false;
            value = Vec2{f[0], f[1]};
            return true;
        } else if constexpr (std::is_same_v<T, Vec3>) {
            float f[3];
            if (!ReadFloats(n, f, 3, 3)) return false;
            value = Vec3{f[0], f[1], f[2]};
            return true;
        } else if constexpr (std::is_same_v<T, Color>) {
            float f[4] = {1, 1, 1, 1};
            if (!ReadFloats(n, f, 3, 4)) return false;
            value = Color{f[0], f[1], f[2], f[3]};
            return true;
        } else if constexpr (VectorOf<T>::value) {
            if (m_Tree.TypeOf(n) != JsonTree::Type::Array) return false;
            T out;
            out.reserve(m_Tree.Size(n));
            for (std::uint32_t i = 0; i < m_Tree.Size(n); ++i) {
                typename VectorOf<T>::Elem e{};
                if (!ReadLeaf(m_Tree.Element(n, i), e)) return false;
                out.push_back(std::move(e));
            }
            value = std::move(out);
            return true;
        } else if constexpr (ArrayOf<T>::value) {
            if (m_Tree.TypeOf(n) != JsonTree::Type::Array || m_Tree.Size(n) != ArrayOf<T>::Size) return false;
            T out{};
            for (std::uint32_t i = 0; i < ArrayOf<T>::Size; ++i)
                if (!ReadLeaf(m_Tree.Element(n, i), out[i])) return false;
            value = std::move(out);
            return true;
        } else {
            static_assert(sizeof(T) == 0, "no JSON form for this field type");
            return false;
        }
    }

    template <class T> static const char* ExpectedName() {
        if constexpr (std::is_same_v<T, bool>)
            return "a bool";
        else if constexpr (std::is_enum_v<T>)
            return "an integer of the enumeration";
        else if constexpr (std::is_integral_v<T>)
            return "an integer in range";
        else if constexpr (std::is_floating_point_v<T>)
            return "a number";
        else if constexpr (std::is_same_v<T, std::string>)
            return "a string";
        else if constexpr (std::is_same_v<T, Vec2>)
            return "[x, y]";
        else if constexpr (std::is_same_v<T, Vec3>)
            return "[x, y, z]";
        else if constexpr (std::is_same_v<T, Color>)
            return "[r, g, b] or [r, g, b, a]";
        else if constexpr (graph_detail::ArrayOf<T>::value)
            return "a list of the right length and entries";
        else
            return "a list of the right entries";
    }

    template <class T> void CreateValue(Node n, T& value) {
        using graph_detail::ArrayOf;
        using graph_detail::VectorOf;
        if constexpr (VectorOf<T>::value) {
            if (m_Tree.TypeOf(n) != JsonTree::Type::Array) return;
            value.clear();
            value.resize(m_Tree.Size(n));
            for (std::uint32_t i = 0; i < value.size(); ++i) {
                PathScope entry(*this, i);
                CreateValue(m_Tree.Element(n, i), value[i]);
            }
        } else if constexpr (ArrayOf<T>::value) {
            if (m_Tree.TypeOf(n) != JsonTree::Type::Array || m_Tree.Size(n) != ArrayOf<T>::Size) return;
            for (std::uint32_t i = 0; i < ArrayOf<T>::Size; ++i) {
                PathScope entry(*this, i);
                CreateValue(m_Tree.Element(n, i), value[i]);
            }
        } else {
            if (m_Tree.TypeOf(n) != JsonTree::Type::Object) return;
            ObjectScope object(*this, n);
            DescribeRecord(*this, value);
        }
    }

    template <class T> void FillValue(Node n, T& value) {
        using graph_detail::ArrayOf;
        using graph_detail::VectorOf;
        if constexpr (graph_detail::IsLeaf<T>()) {
            if (!ReadLeaf(n, value)) WrongType(n, ExpectedName<T>());
        } else if constexpr (VectorOf<T>::value) {
            if (m_Tree.TypeOf(n) != JsonTree::Type::Array) {
                WrongType(n, "a list");
                return;
            }
            if (value.size() != m_Tree.Size(n)) value.resize(m_Tree.Size(n));
            for (std::uint32_t i = 0; i < value.size(); ++i) {
                PathScope entry(*this, i);
                FillValue(m_Tree.Element(n, i), value[i]);
            }
        } else if constexpr (ArrayOf<T>::value) {
            if (m_Tree.TypeOf(n) != JsonTree::Type::Array || m_Tree.Size(n) != ArrayOf<T>::Size) {
                WrongType(n, ExpectedName<T>());
                return;
            }
            for (std::uint32_t i = 0; i < ArrayOf<T>::Size; ++i) {
                PathScope entry(*this, i);
                FillValue(m_Tree.Element(n, i), value[i]);
            }
        } else {
            if (m_Tree.TypeOf(n) != JsonTree::Type::Object) {
                WrongType(n, "an object");
                return;
            }
            ObjectScope object(*this, n);
            DescribeRecord(*this, value);
        }
    }

    template <class T> void CollectValue(T& value) {
        if constexpr (graph_detail::VectorOf<T>::value || graph_detail::ArrayOf<T>::value) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                PathScope entry(*this, i);
                CollectValue(value[i]);
            }
        } else {
            DescribeRecord(*this, value);
        }
    }

    template <class T> void WriteValue(T& value, nlohmann::ordered_json& out) {
        using graph_detail::ArrayOf;
        using graph_detail::VectorOf;
        if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_same_v<T, std::string>) {
            out = value;
        } else if constexpr (std::is_enum_v<T>) {
            out = static_cast<std::underlying_type_t<T>>(value);
        } else if constexpr (std::is_same_v<T, float>) {
            out = ShortDouble(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            out = static_cast<double>(value);
        } else if constexpr (std::is_same_v<T, Vec2>) {
            out = {ShortDouble(value.x), ShortDouble(value.y)};
        } else if constexpr (std::is_same_v<T, Vec3>) {
            out = {ShortDouble(value.x), ShortDouble(value.y), ShortDouble(value.z)};
        } else if constexpr (std::is_same_v<T, Color>) {
            out = {ShortDouble(value.r), ShortDouble(value.g), ShortDouble(value.b), ShortDouble(value.a)};
        } else if constexpr (VectorOf<T>::value || ArrayOf<T>::value) {
            out = nlohmann::ordered_json::array();
            for (std::size_t i = 0; i < value.size(); ++i) {
                PathScope entry(*this, i);
                out.push_back(nullptr);
                if constexpr (std::is_same_v<T, std::vector<bool>>) {
                    out.back() = static_cast<bool>(value[i]);
                } else {
                    WriteValue(value[i], out.back());
                }
            }
        } else {
            out = nlohmann::ordered_json::object();
            OutScope scope(*this, out);
            DescribeRecord(*this, value);
        }
    }

    std::string m_Document;
    JsonTree m_Tree;
    Mode m_Mode = Mode::Create;
    Node m_Object = JsonTree::NONE;
    int m_ElementIndex = -1;
    std::vector<Frame> m_Path;
    GraphReport m_Report;

    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<GraphTarget>, PathHash, std::equal_to<>> m_Arrays;
    std::unordered_map<std::string, GraphTarget, PathHash, std::equal_to<>> m_Singles;

    // Writing: the path of every owned object, by its complete address.
    std::unordered_map<const void*, std::string> m_Written;
    nlohmann::ordered_json* m_Out = nullptr;
};

// Loads `root` from the text of `document` (a name for the log lines, usually its content
// path). Never throws; whatever could not be read is in the report.
template <class Root> GraphReport LoadGraph(std::string_view text, std::string_view document, Root& root) {
    GraphReader reader(document);
    try {
        if (reader.Parse(text)) reader.Load(root);
    } catch (const std::exception& e) {
        reader.Problem(GraphProblemKind::Syntax, std::string("loading stopped: ") + e.what());
    }
    return reader.TakeReport();
}

// From a tree already parsed (costs a round trip through text).
template <class Root>
GraphReport LoadGraphJson(const nlohmann::ordered_json& json, std::string_view document, Root& root) {
    std::string text;
    try {
        text = json.dump();
    } catch (const std::exception& e) {
        GraphReader reader(document);
        reader.Problem(GraphProblemKind::Syntax,
                       std::string("the tree cannot be written as text: ") + e.what());
        return reader.TakeReport();
    }
    return LoadGraph(text, document, root);
}

// Loads `root` from the content file at `contentPath` (".json" tried when the path names no
// file); a missing file is a Syntax problem.
template <class Root> GraphReport LoadGraphFile(std::string_view contentPath, Root& root) {
    const std::optional<std::string> text = Content::LoadText(contentPath);
    if (!text) {
        GraphReader reader(contentPath);
        reader.Problem(GraphProblemKind::Syntax, "is missing");
        return reader.TakeReport();
    }
    return LoadGraph(*text, contentPath, root);
}

// The document of `root`, as LoadGraph reads it back. References to objects the document
// does not own are written as null and reported.
template <class Root>
nlohmann::ordered_json WriteGraph(Root& root, GraphReport* report = nullptr,
                                  std::string_view document = "graph") {
    GraphReader writer(document);
    nlohmann::ordered_json out;
    try {
        out = writer.Write(root);
    } catch (const std::exception& e) {
        writer.Problem(GraphProblemKind::Unwritable, std::string("writing stopped: ") + e.what());
    }
    if (report) *report = writer.TakeReport();
    return out;
}

} // namespace zv
