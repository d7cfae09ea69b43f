/*
 * Keeps one chain of callbacks per key and vets each change before it is made. Add and Remove only
 * compare the callback's type with the chain's; AddListener and RemoveListener then do the actual
 * change. A send counter shared by sending, removing and clearing decides whether empty chains are
 * erased at once or wait until the outermost send ends.
 */
#include "game/frame/ClientMsgListener.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

std::map<ClientListenerType, ClientMsgListener::Chain> ClientMsgListener::m_EventDic;
int ClientMsgListener::m_Sending = 0;
// Incremented before use, so the first handle gets 1 and 0 stays free to mean failure. Clear
// leaves it running, so handles from before a clear match nothing added later.
std::uint64_t ClientMsgListener::s_NextId = 0;

std::string_view ToString(ClientListenerType type) {
    switch (type) {
    case ClientListenerType::Null:
        return "NULL";
    case ClientListenerType::UpgradeCharacter:
        return "UpgradeCharacter";
    case ClientListenerType::UpgradeWeapon:
        return "UpgradeWeapon";
    case ClientListenerType::ChangeDiamond:
        return "ChangeDiamond";
    }
    return "Unknown";
}

namespace {
bool Fail(std::string message, std::string* error) {
    // Logged first, because the message is moved away in the next step.
    zv::Log::Error(message);
    if (error) *error = std::move(message);
    return false;
}
} // namespace

bool ClientMsgListener::Add(ClientListenerType eventType, const ClientMsgHandle& callback,
                            std::string* error) {
    auto [it, inserted] = m_EventDic.try_emplace(eventType);
    Chain& chain = it->second;
    // An empty chain, whether just created or emptied during a send, takes on the newcomer's type:
    // a key is bound to a type only while it has callbacks.
    if (chain.Calls.Empty()) {
        chain.Type = callback.Type;
        chain.TypeName = callback.TypeName;
        return true;
    }
    if (chain.Type != callback.Type)
        return Fail(fmt::format("尝试为事件{}添加不同类型的委托{}", ToString(eventType), callback.TypeName),
                    error);
    return true;
}

bool ClientMsgListener::Remove(ClientListenerType eventType, const ClientMsgHandle& callback,
                               std::string* error) {
    auto it = m_EventDic.find(eventType);
    if (it == m_EventDic.end())
        return Fail(fmt::format("移除监听错误：{}没有时间码", ToString(eventType)), error);
    const Chain& chain = it->second;
    if (chain.Calls.Empty())
        return Fail(fmt::format("移除监听错误：事件{}没有对应的委托", ToString(eventType)), error);
    if (chain.Type != callback.Type)
        return Fail(fmt::format("移除监听错误：尝试为事件{}移除不同的类型的委托，移除的对象为{}",
                                ToString(eventType), callback.TypeName),
                    error);
    return true;
}

bool ClientMsgListener::RemoveListener(ClientListenerType eventType, const ClientMsgHandle& callBack,
                                       std::string* error) {
    if (!Remove(eventType, callBack, error)) return false;
    Chain& chain = m_EventDic.at(eventType);
    if (callBack.Key == eventType) {
        // A second removal with the same handle finds no Id and still succeeds while the chain has
        // other callbacks; once the chain is gone, Remove has already refused it.
        if (auto sub = chain.Subs.find(callBack.Id); sub != chain.Subs.end()) {
            chain.Calls.Remove(sub->second);
            chain.Subs.erase(sub);
        }
    }
    OnRemoveListener(eventType);
    return true;
}

void ClientMsgListener::OnRemoveListener(ClientListenerType eventType) {
    // A chain being sent to stays until the send is over.
    if (m_Sending > 0) return;
    auto it = m_EventDic.find(eventType);
    if (it != m_EventDic.end() && it->second.Calls.Empty()) m_EventDic.erase(it);
}

void ClientMsgListener::SendMessage(ClientListenerType eventType, const std::any& arg) {
    auto it = m_EventDic.find(eventType);
    // typeid ignores const and references, so a chain added with std::any by value is sent to as
    // well.
    if (it == m_EventDic.end() || it->second.Type != typeid(const std::any&)) return;
    ++m_Sending;
    it->second.Calls.Invoke(arg);
    // With a send inside a send the counter goes 1, 2, 1, 0, and only the step to 0 sweeps out
    // emptied chains. Erasing earlier could destroy a chain whose Invoke is still running.
    if (--m_Sending == 0) std::erase_if(m_EventDic, [](const auto& kv) { return kv.second.Calls.Empty(); });
}

bool ClientMsgListener::HasKey(ClientListenerType eventType) {
    auto it = m_EventDic.find(eventType);
    // The key alone proves nothing, since an emptied chain may linger until a send ends.
    return it != m_EventDic.end() && !it->second.Calls.Empty();
}

void ClientMsgListener::Clear() {
    // Chains are emptied in place here because a running Invoke still works on one of them; the
    // outermost SendMessage erases them.
    if (m_Sending > 0) {
        for (auto& [key, chain] : m_EventDic) {
            chain.Calls.Clear();
            chain.Subs.clear();
        }
        return;
    }
    m_EventDic.clear();
}
