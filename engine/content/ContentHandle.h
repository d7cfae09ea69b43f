#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace zv {

class Content;

// A load requested by key with Content::LoadAsync. Copies share the one load. Completion is
// delivered on the main thread by Content::Update(); Release (or ReleaseAll) drops the asset and
// any callback not yet called.
class ContentHandle {
public:
    enum class Status { Pending, Succeeded, Failed, Released };
    using Callback = std::function<void(const ContentHandle&)>;

    ContentHandle() = default;

    bool IsValid() const { return m_State != nullptr; }
    Status GetStatus() const { return m_State ? m_State->Progress : Status::Released; }
    bool IsDone() const { return GetStatus() != Status::Pending; }
    bool Succeeded() const { return GetStatus() == Status::Succeeded; }
    const std::string& Key() const;

    // The loaded asset, or nullptr while pending, after a failure or release, or when it is
    // not a T.
    template <class T> std::shared_ptr<T> Get() const {
        if (!m_State || m_State->Progress != Status::Succeeded || m_State->Type != std::type_index(typeid(T)))
            return nullptr;
        return std::static_pointer_cast<T>(m_State->Asset);
    }

    // Called once when the load completes, success or failure. On a handle already done it is
    // called at once; on a released one never.
    void OnCompleted(Callback callback) const;

    friend bool operator==(const ContentHandle& a, const ContentHandle& b) { return a.m_State == b.m_State; }

private:
    friend class Content;
    struct State {
        std::string Key;
        std::type_index Type = std::type_index(typeid(void));
        ContentHandle::Status Progress = ContentHandle::Status::Pending;
        std::shared_ptr<void> Asset;
        std::vector<Callback> Callbacks;
    };
    explicit ContentHandle(std::shared_ptr<State> state) : m_State(std::move(state)) {}

    std::shared_ptr<State> m_State;
};

} // namespace zv
