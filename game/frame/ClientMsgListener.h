#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Event.h"

// Keys of the menu message bus. The first member stands for the key named
// NULL, a name C++ keeps for itself.
enum class ClientListenerType : int { Null = 0, UpgradeCharacter = 1, UpgradeWeapon = 2, ChangeDiamond = 3 };

std::string_view ToString(ClientListenerType type);

// A bus callback with one argument of type T. The menus use the untyped form,
// ObjectCallBack, whose argument may hold anything (or nothing).
template <class T> using EventCallBack = std::function<void(T)>;
using ObjectCallBack = EventCallBack<const std::any&>;

// What a subscription gives back; RemoveListener takes it. Zero Id means the add failed. Ids are
// never reused within a process, and a handle removes only from the key it was added under, so a
// stale handle can never take away another screen's listener.
struct ClientMsgHandle {
    std::uint64_t Id = 0;
    ClientListenerType Key = ClientListenerType::Null;
    std::type_index Type = typeid(void);
    const char* TypeName = "";
    explicit operator bool() const { return Id != 0; }
};

// The menu screens' message bus: a screen that changed something shared sends
// a message under a key, and the screens listening on that key refresh. Each
// key holds callbacks of one type only; adding or removing a callback of
// another type is refused with an error line and an error value, leaving the
// chain as it was.
class ClientMsgListener {
public:
    // On failure the handle is empty, the error is logged and, when asked, written to *error.
    template <class T>
    static ClientMsgHandle AddListener(ClientListenerType eventType, EventCallBack<T> callBack,
                                       std::string* error = nullptr) {
        ClientMsgHandle handle{0, eventType, typeid(T), CallbackTypeName<T>()};
        if (!Add(eventType, handle, error)) return handle;
        Chain& chain = m_EventDic.at(eventType);
        zv::Subscription sub;
        if constexpr (std::is_same_v<T, const std::any&>) {
            sub = chain.Calls.Add(std::move(callBack));
        } else if constexpr (std::is_invocable_v<EventCallBack<T>&, const std::any&>) {
            sub = chain.Calls.Add([cb = std::move(callBack)](const std::any& a) { cb(a); });
        } else {
            // Only untyped chains are ever sent to; a typed chain just holds its place.
            sub = chain.Calls.Add([cb = std::move(callBack)](const std::any&) { (void)cb; });
        }
        handle.Id = ++s_NextId;
        chain.Subs.emplace(handle.Id, sub);
        return handle;
    }

    // The menus' untyped form: AddListener(ClientListenerType::ChangeDiamond, [](const std::any&) {...}).
    static ClientMsgHandle AddListener(ClientListenerType eventType, ObjectCallBack callBack,
                                       std::string* error = nullptr) {
        return AddListener<const std::any&>(eventType, std::move(callBack), error);
    }

    // False, with the error logged, when the remove check fails; removing a callback that is
    // not in the chain changes nothing and succeeds.
    static bool RemoveListener(ClientListenerType eventType, const ClientMsgHandle& callBack,
                               std::string* error = nullptr);

    // Calls every callback of the key's chain in order with arg, when the chain is untyped.
    static void SendMessage(ClientListenerType eventType, const std::any& arg = {});

    static bool HasKey(ClientListenerType eventType);
    // Forgets every chain (process reset and tests).
    static void Clear();

    template <class T> static const char* CallbackTypeName() {
        if constexpr (std::is_same_v<T, const std::any&> || std::is_same_v<T, std::any>)
            return "EventCallBack<object>";
        else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, const std::string&>)
            return "EventCallBack<string>";
        else if constexpr (std::is_same_v<T, int>)
            return "EventCallBack<int>";
        else if constexpr (std::is_same_v<T, float>)
            return "EventCallBack<float>";
        else if constexpr (std::is_same_v<T, bool>)
            return "EventCallBack<bool>";
        else
            return typeid(EventCallBack<T>).name();
    }

private:
    struct Chain {
        std::type_index Type = typeid(void);
        const char* TypeName = "";
        zv::Event<const std::any&> Calls;
        // Process-wide handle id to this chain's own subscription.
        std::map<std::uint64_t, zv::Subscription> Subs;
    };

    static bool Add(ClientListenerType eventType, const ClientMsgHandle& callback, std::string* error);
    static bool Remove(ClientListenerType eventType, const ClientMsgHandle& callback, std::string* error);
    static void OnRemoveListener(ClientListenerType eventType);

    // std::map keeps every chain in place while others come and go during a send.
    static std::map<ClientListenerType, Chain> m_EventDic;
    static int m_Sending;
    static std::uint64_t s_NextId;
};
