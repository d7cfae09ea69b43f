#include "game/frame/startup/PrivacyScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"
#include "game/frame/SaveData.h"
#include "game/frame/startup/FirstScene.h"

namespace {
void OpenPage(std::string_view page) {
    zv::Device::OpenURL(FirstScene::ResourceServer() + "/" + std::string(page));
}
} // namespace

void PrivacyScene::Start() {
    if (!AutoSwitchScene || SaveData::GetInt(SaveData::PRIVARY) != 1) return;
    if (zv::GameObject* panel = Privacy.Get()) panel->SetActive(false);
    // Consent was given on an earlier launch. A channel build's sign-in moves on from
    // here; without one nothing else would, so the consent scene does it itself.
    if (LoadNextWhenConsented) zv::SceneManager::LoadScene(NEXT_SCENE_INDEX);
}

void PrivacyScene::AgreePrivacy() {
    SaveData::SetInt(SaveData::PRIVARY, 1);
    if (AutoSwitchScene) zv::SceneManager::LoadScene(NEXT_SCENE_INDEX);
}

void PrivacyScene::DisagreePrivacy() {
    zv::Device::Quit();
}

void PrivacyScene::PrivacyURL() {
    OpenPage(PRIVACY_PAGE);
}

void PrivacyScene::AgreementURL() {
    OpenPage(AGREEMENT_PAGE);
}
