#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/teach/TeachScreens.h"
#include "game/flow/teach/TeachTypes.h"

namespace zv {
class GameObject;
class Transform;
} // namespace zv

class TeachLogic;

// The tutorial of one scene: finds the scene's scripts when the tutorial starts, keeps the
// local flags (for the scene's life) and the global flags (stored), holds the one runner
// flag every script shares, and makes the overlay on first use. Switched off, with its
// object, unless the configuration enables teaching.
class TeachManager : public zv::Component {
public:
    static constexpr std::size_t FLAG_COUNT = 10;
    // The stored key of the global flags.
    static constexpr std::string_view SaveGlobalTeachData = "SaveGlobalTeachData";
    using Flags = std::array<int, FLAG_COUNT>;
    // Makes the overlay under the given parent; nullptr when it cannot.
    using OverlayTemplate = std::function<zv::GameObject*(zv::Transform* parent)>;

    // The scene's manager; nullptr while teaching is off or no scene has one.
    static TeachManager* Instance();

    std::vector<zv::Ref<TeachLogic>> teachLogics;
    Flags GlobalTeachData{};
    Flags LocalTeachData{};
    bool AutoStartTeach = false;
    // A step of some script holds the runner; no script runs steps meanwhile.
    bool IsRunning = false;
    OverlayTemplate UITeach;
    zv::Ref<zv::GameObject> UITeachParent;
    zv::Ref<zv::GameObject> CurTeachUI;

    // Local flags to 0, global flags read, and (the first time) the scene's active scripts
    // found and started.
    void StartTeachLogic();
    // The global flags from the store: the first FLAG_COUNT stored values, the rest 0; all 0
    // when nothing is stored.
    void ReadData();
    void SaveData();
    // The overlay (made the first time) shown with the panel of that kind.
    void ShowTeachUI(int teachStep);
    void CloseTeachUI();
    // Offers a reported player action to every found script that waits for one.
    void CheckGameTeachOver(zv::GameObject* Cobj, TeachWaitEvent Type, std::string_view EventName);
    // Offers an event name to the scripts' WaitEvent conditions for this frame.
    void CheckOnWaitEvent(std::string_view EventName);
    // Ends every script's wait, then the manager's object.
    void DestroyAll();

    // What the game reports; nothing while there is no manager (teaching off).
    static void ReportTeachOver(zv::GameObject* Cobj, TeachWaitEvent Type, std::string_view EventName);
    static void ReportWaitEvent(std::string_view EventName);

    // The screen manager as the runner reaches it; installed by the screens.
    static void SetScreens(TeachScreens screens);
    static const TeachScreens& Screens();
    // Each step a script runs writes a line when on (off by default: long runs stay readable).
    static void SetStepLog(bool on);
    static bool StepLog();

    static void CopyArray(Flags& des, const Flags& src);
    static void AddArray(Flags& des, const Flags& src);
    static void InitArray(Flags& array, int value);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool m_Found = false;
    bool m_ToldNoOverlay = false;
};
