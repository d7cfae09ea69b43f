#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The one component that talks to the analytics SDK. It starts the SDK once with the game's
// app key and channel, reports the opening of the boot scene, and is Reporter's sink from
// then on: every analytics event of the game reaches the SDK through Event. Events sent
// before a host has started are dropped, not kept for later.
class UmengSDKHost : public zv::Component {
public:
    static constexpr std::string_view CHANNEL = "App_Android";
    static constexpr std::string_view TEST_ITEM = "测试道具";

    // The newest host (set when it wakes and again when it starts); missing once it is gone.
    inline static zv::Ref<UmengSDKHost> ins;
    bool hasRun = false;
    // The game's key at the analytics service, set in the scene data; never logged.
    std::string AppKey = "test-analytics-key";

    // Starts the SDK, once per host, and becomes Reporter's sink.
    void Run();

    // Each of these does nothing until a host has run.
    // The event with its label; an empty label sends the id alone.
    static void Event(std::string_view id, std::string_view label);
    static void Event(std::string_view id);
    // Also records one use of the test item.
    static void SetUserLevel(int lv);
    // Nothing for an empty name.
    static void StartLevel(std::string_view levelName);
    static void FinishLevel(std::string_view levelName);
    static void FailLevel(std::string_view levelName);
    static void UseItem(std::string_view itemId, int itemCount, double price);
    static void RecordCdKeyFirst() { SetUserLevel(100); }
    static void RecordCdKeyMulti() { SetUserLevel(101); }
    static void StartLevel(int) {}
    static void EndLevel(int) {}

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
