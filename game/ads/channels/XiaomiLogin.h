#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace zv {
class JavaClass;
}

// The Xiaomi channel's object: starts the channel's bridge once for the whole process and
// opens the channel's exit dialog while the back key is held.
class XiaomiLogin : public zv::Component {
public:
    static constexpr const char* OBJECT_NAME = "XiaomiLogin";
    static constexpr const char* BRIDGE_CLASS = "com.wenlo.xiaomi.XiaoMiBridge";

    unsigned Hooks() const override { return zv::HookUpdate; }

    // Binds the bridge to the current activity; without an activity nothing is bound.
    void XiaoMiLogin();
    // Opens the channel's exit dialog.
    void ExitGame();

    bool HasBridge() const { return m_Plugin != nullptr; }

protected:
    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<zv::JavaClass> m_Plugin;
};
