#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Log.h"

namespace zv {

class GraphReader;
template <class T> void DescribeRecord(GraphReader& reader, T& value);

// The kinds a document may name for elements of one base type: "$kind": "StatEffect" makes a
// StatEffect where the container holds Effects. Register every kind once at start-up, before
// the first load (registration is not thread-safe, lookups during loads are read-only):
//   zv::KindRegistry<Effect>::Register<StatEffect>("StatEffect");
// A kind is described by its own Describe, which should describe its base first.
// A reference typed by a base (CardBase*) also resolves to an object whose exact type is
// registered under that base, wherever the document owns it.
template <class Base> class KindRegistry {
public:
    struct Kind {
        std::string Name;
        const std::type_info* Type = nullptr;
        std::unique_ptr<Base> (*Create)() = nullptr;
        void (*Describe)(GraphReader&, Base&) = nullptr;
        // From the address of a complete object of this kind to its Base part.
        Base* (*FromComplete)(void*) = nullptr;
    };

    // False (with a log line) when the name is taken by another type; registering the same
    // type under the same name again changes nothing. A type may have several names: the
    // first is the one written back.
    template <class Derived> static bool Register(std::string_view name) {
        static_assert(std::is_base_of_v<Base, Derived>, "a kind derives from its base");
        static_assert(std::is_default_constructible_v<Derived> && !std::is_abstract_v<Derived>,
                      "a kind is made from nothing");
        auto& kinds = Kinds();
        for (const Kind& k : kinds) {
            if (k.Name != name) continue;
            if (*k.Type == typeid(Derived)) return true;
            Log::ErrorF("Content kind \"{}\" is already registered for another type", name);
            return false;
        }
        Kind k;
        k.Name = std::string(name);
        k.Type = &typeid(Derived);
        k.Create = []() -> std::unique_ptr<Base> { return std::make_unique<Derived>(); };
        k.Describe = [](GraphReader& r, Base& b) { DescribeRecord(r, static_cast<Derived&>(b)); };
        k.FromComplete = [](void* p) -> Base* { return static_cast<Derived*>(p); };
        kinds.push_back(std::move(k));
        return true;
    }

    static const Kind* Find(std::string_view name) {
        for (const Kind& k : Kinds())
            if (k.Name == name) return &k;
        return nullptr;
    }
    static const Kind* Find(const std::type_info& type) {
        for (const Kind& k : Kinds())
            if (*k.Type == type) return &k;
        return nullptr;
    }
    static bool Empty() { return Kinds().empty(); }
    // Tests: forget every kind of this base.
    static void Clear() { Kinds().clear(); }

private:
    static std::deque<Kind>& Kinds() {
        static std::deque<Kind> kinds;
        return kinds;
    }
};

} // namespace zv

#include "engine/content/GraphReader.h"
