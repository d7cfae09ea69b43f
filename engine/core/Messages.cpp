/*
 * Looks up the named object with GameObject::Find, so inactive objects count as missing, and
 * forwards the message to its components.
 */
#include "engine/core/Messages.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace zv {

bool Messages::Send(std::string_view objectName, std::string_view method, std::string_view arg) {
    GameObject* obj = GameObject::Find(objectName);
    if (!obj) {
        Log::WarningF("SendMessage \"{}\": no object named \"{}\"", method, objectName);
        return false;
    }
    return obj->SendMessage(method, arg);
}

} // namespace zv
