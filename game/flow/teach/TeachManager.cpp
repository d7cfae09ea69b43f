/*
 * Keeps the state that a scene's tutorial scripts share and passes the game's reports to them.
 * Awake publishes the instance only when teaching is enabled, so with it off the static report
 * calls find no manager and do nothing. Starting fills both flag sets before it lets the scripts
 * run; later reports travel from the static calls through the instance to each live script. The
 * screen calls and the step log switch are statics that outlive any one manager.
 */
#include "game/flow/teach/TeachManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/flow/teach/TeachLogic.h"
#include "game/flow/teach/TeachOverlay.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/StoredSettingsX.h"

namespace {

TeachManager* s_Instance = nullptr;
TeachScreens s_Screens;
bool s_StepLog = false;

} // namespace

TeachManager* TeachManager::Instance() {
    return s_Instance;
}

void TeachManager::Awake() {
    if (!ClientStaticConfig::Instance()->EnableTeaching) {
        Owner().SetActive(false);
        return;
    }
    s_Instance = this;
}

void TeachManager::Start() {
    if (ClientStaticConfig::Instance()->EnableTeaching && AutoStartTeach) StartTeachLogic();
}

void TeachManager::OnDestroy() {
    // Another manager may have taken the place since; its pointer must stay.
    if (s_Instance == this) s_Instance = nullptr;
}

// Calling it again resets the local flags and reads the global ones anew, but m_Found keeps the
// scripts from being listed twice. Objects are resolved before InitStart because Update starts
// work as soon as mInit is set.
void TeachManager::StartTeachLogic() {
    InitArray(LocalTeachData, 0);
    ReadData();
    if (m_Found) return;
    m_Found = true;
    for (TeachLogic* logic : zv::FindObjectsOfType<TeachLogic>()) {
        teachLogics.emplace_back(logic);
        logic->ResolveObjects();
        logic->InitStart();
    }
}

// Zeroing first covers a short record: three stored values fill flags 0 to 2 and leave 3 to 9 at
// 0. Global changes not yet saved are lost.
void TeachManager::ReadData() {
    InitArray(GlobalTeachData, 0);
    if (!StoredSettingsX::HasKey(SaveGlobalTeachData)) return;
    // The game writes exactly FLAG_COUNT values; a longer record (edited, or from another
    // build) gives its first ones and never reaches past the flags.
    const std::vector<int> stored = StoredSettingsX::GetIntArray(SaveGlobalTeachData);
    const std::size_t n = std::min(stored.size(), FLAG_COUNT);
    std::copy_n(stored.begin(), n, GlobalTeachData.begin());
}

void TeachManager::SaveData() {
    if (!StoredSettingsX::SetIntArray(SaveGlobalTeachData,
                                      std::vector<int>(GlobalTeachData.begin(), GlobalTeachData.end())))
        zv::Log::Warning("TeachManager: the tutorial flags could not be stored");
}

void TeachManager::ShowTeachUI(int teachStep) {
    if (!CurTeachUI) {
        zv::GameObject* parent = UITeachParent.Get();
        zv::GameObject* made = UITeach ? UITeach(parent ? &parent->GetTransform() : nullptr) : nullptr;
        // Each later call tries again, but the error is logged once.
        if (!made) {
            if (!m_ToldNoOverlay) zv::Log::Error("TeachManager: the tutorial overlay could not be made");
            m_ToldNoOverlay = true;
            return;
        }
        CurTeachUI = zv::Ref<zv::GameObject>(made);
    }
    zv::GameObject* overlay = CurTeachUI.Get();
    // Closing hides the overlay and keeps it, so it is switched on again before its panel is
    // chosen.
    overlay->SetActive(true);
    if (auto* ui = overlay->GetComponent<TeachOverlay>()) ui->SetStep(teachStep);
}

void TeachManager::CloseTeachUI() {
    if (zv::GameObject* overlay = CurTeachUI.Get())
        if (auto* ui = overlay->GetComponent<TeachOverlay>()) ui->OnClickClose();
}

void TeachManager::CheckGameTeachOver(zv::GameObject* Cobj, TeachWaitEvent Type, std::string_view EventName) {
    // A handler may end the wait (and so change the list's scripts' state) while this walks.
    const std::vector<zv::Ref<TeachLogic>> logics = teachLogics;
    for (const zv::Ref<TeachLogic>& logic : logics)
        if (TeachLogic* l = logic.Get(); l && l->TeachOverEvent) l->CheckGameTeachOver(Cobj, Type, EventName);
}

// Each script holds one name: a second report before its next Update replaces the first.
void TeachManager::CheckOnWaitEvent(std::string_view EventName) {
    for (const zv::Ref<TeachLogic>& logic : teachLogics)
        if (TeachLogic* l = logic.Get()) l->CheckWaitEvent(EventName);
}

void TeachManager::DestroyAll() {
    for (const zv::Ref<TeachLogic>& logic : teachLogics)
        if (TeachLogic* l = logic.Get()) l->DestroyAll();
    // Cleared here and not left to OnDestroy: a script whose step led here compares Instance()
    // with its manager and stops at once.
    if (s_Instance == this) s_Instance = nullptr;
    zv::GameObject::Destroy(&Owner());
}

void TeachManager::ReportTeachOver(zv::GameObject* Cobj, TeachWaitEvent Type, std::string_view EventName) {
    if (TeachManager* m = Instance()) m->CheckGameTeachOver(Cobj, Type, EventName);
}

void TeachManager::ReportWaitEvent(std::string_view EventName) {
    if (TeachManager* m = Instance()) m->CheckOnWaitEvent(EventName);
}

void TeachManager::SetScreens(TeachScreens screens) {
    s_Screens = std::move(screens);
}
const TeachScreens& TeachManager::Screens() {
    return s_Screens;
}
void TeachManager::SetStepLog(bool on) {
    s_StepLog = on;
}
bool TeachManager::StepLog() {
    return s_StepLog;
}

void TeachManager::CopyArray(Flags& des, const Flags& src) {
    des = src;
}
void TeachManager::AddArray(Flags& des, const Flags& src) {
    for (std::size_t i = 0; i < FLAG_COUNT; ++i)
        des[i] += src[i];
}
void TeachManager::InitArray(Flags& array, int value) {
    array.fill(value);
}
