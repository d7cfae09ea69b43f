#pragma once
#include <concepts>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/content/ContentHandle.h"
#include "engine/core/Routine.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/TypeName.h"

// Base of the content databases (T derives from SignletonsDataBase<T>): one instance,
// loaded from the content path "Singletons/<T's class name>" on first use and kept
// until someone sets it to nothing.
//
// The asset is read through the content loader of T. A database that offers
//   static std::shared_ptr<T> FromText(std::string_view text, std::string_view document);
// gets one that hands it the text at the path (parsed once, by the database's own
// reader); one that offers
//   static std::shared_ptr<T> FromJson(const nlohmann::ordered_json& doc);
// gets one that reads the JSON document at the path; others register their own
// with zv::Content::RegisterLoader<T> before the first read.
template <class T> class SignletonsDataBase {
public:
    static const std::string& Path() {
        static const std::string path = "Singletons/" + std::string(TypeName<T>());
        return path;
    }

    // The loaded database. A missing one is loaded now; a failed load logs one line
    // and yields nullptr, and the next read tries again. nullptr while AsyncLoadData runs.
    static T* Instance() {
        if (!m_instance && !isCaching) {
            EnsureLoader();
            m_instance = ExtensionsStatic::GetAssestWithPath<T>(Path(), ".asset", "");
        }
        return m_instance.get();
    }
    // Nothing forgets the loaded database, so the next read loads it again. Whoever holds a
    // share of the old one (Loaded) keeps it alive until they let go.
    static void SetInstance(std::shared_ptr<T> value) { m_instance = std::move(value); }
    // A share of the database as loaded now (none when it is not), for whoever keeps pointers
    // into it: what they point at lives as long as the share, whatever the instance becomes.
    static std::shared_ptr<T> Loaded() { return m_instance; }

    // Preloads the database over frames (a step routine to start on some component).
    static zv::Routine AsyncLoadData() {
        if (m_instance) co_return;
        EnsureLoader();
        // Ends the caching however the routine ends: a routine stopped with its owner
        // must not leave every later read waiting for a load that never comes.
        struct Caching {
            zv::ContentHandle Handle;
            ~Caching() {
                zv::Content::Release(Handle);
                isCaching = false;
            }
        } caching{zv::Content::LoadAsync<T>(Path())};
        isCaching = true;
        while (!caching.Handle.IsDone())
            co_await zv::NextFrame();
        if (auto loaded = caching.Handle.template Get<T>()) m_instance = std::move(loaded);
    }

    static bool IsCaching() { return isCaching; }

private:
    static void EnsureLoader() {
        if constexpr (requires(std::string_view text) {
                          { T::FromText(text, text) } -> std::convertible_to<std::shared_ptr<T>>;
                      }) {
            if (!zv::Content::HasLoader<T>())
                zv::Content::RegisterLoader<T>([](std::string_view path) -> std::shared_ptr<T> {
                    auto text = zv::Content::LoadText(path);
                    return text ? T::FromText(*text, path) : nullptr;
                });
        } else if constexpr (requires(const nlohmann::ordered_json& doc) {
                                 { T::FromJson(doc) } -> std::convertible_to<std::shared_ptr<T>>;
                             }) {
            if (!zv::Content::HasLoader<T>())
                zv::Content::RegisterLoader<T>([](std::string_view path) -> std::shared_ptr<T> {
                    auto doc = zv::Content::LoadJson(path);
                    return doc ? T::FromJson(*doc) : nullptr;
                });
        }
    }

    inline static std::shared_ptr<T> m_instance;
    inline static bool isCaching = false;
};
