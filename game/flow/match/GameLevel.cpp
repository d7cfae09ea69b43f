/*
 * Assembles the arena scene object by object and wires its components together through plain
 * pointers. Build sets up physics first, then makes the camera rig, sounds, spawner, pools, wave
 * service and director, and hands the parts back to the caller. The match controller comes last
 * because adding it makes the local player at once, and the wave service is then given that
 * player. A missing layer table or birth marker is logged and the building goes on.
 */
#include "game/flow/match/GameLevel.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/CameraFollow.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/ads/ADBuyUI.h"
#include "game/arena/EntityBirth.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/camera/CameraController.h"
#include "game/arena/camera/ScreenShark.h"
#include "game/arena/effects/EffectPoolManager.h"
#include "game/arena/projectiles/ProjectilesPool.h"
#include "game/arena/structures/Structure.h"
#include "game/arena/structures/StructureTemplate.h"
#include "game/flow/match/GameManager.h"
#include "game/flow/npc/NPCManager.h"
#include "game/flow/service/MainService.h"
#include "game/flow/waves/UIMatchInfor.h"
#include "game/frame/AudioManager.h"
#include "game/rules/content/GameData.h"
#include "game/rules/effects/StructureEffect.h"

namespace {

// Shared by the texts MakeText makes and by the fill of the wave progress bar.
constexpr zv::Color BANNER_TEXT{0.96f, 0.84f, 0.42f, 1};

// The hit sounds the damage intake picks from: "Sounds/Hits/<stem>_1" and on.
void LoadHitSounds(std::vector<AudioManager::Clip>& into, std::string_view stem, int count) {
    // Numbering starts at 1 and includes count: "Crit" with 2 asks for Crit_1 and Crit_2. A clip
    // that does not load is skipped, so the list can end up shorter than count, or empty.
    for (int i = 1; i <= count; ++i)
        if (auto clip = zv::AudioClip::Load("Sounds/Hits/" + std::string(stem) + "_" + std::to_string(i)))
            into.push_back(std::move(clip));
}
constexpr zv::Color PANEL{0.1f, 0.12f, 0.18f, 0.85f};

void InstallPhysics() {
    // Physics that is already installed is kept, so building the scene again does not reload the
    // table here. The layers are read before the install, and a failed read does not stop it.
    if (zv::Physics2D::Installed()) return;
    GameLevel::LoadLayers();
    zv::Physics2D::Install();
}

// Every structure kind the content can place has its template ready before a wave needs it.
void EnsureStructureTemplates(const GameData& data) {
    // The catalogues are walked through pointers, so none is copied. The cast gives null for
    // effects of other kinds, and a structure effect without a template path is passed over too.
    // Effects that share a path each call Ensure for it.
    for (const auto* catalogue :
         {&data.CharacterEffects, &data.WeaponEffects, &data.PropEffects, &data.UpgradeEffects})
        for (const auto& effect : *catalogue)
            if (const auto* structure = dynamic_cast<const StructureEffect*>(effect.get());
                structure && !structure->TemplatePath.empty())
                StructureTemplate::Ensure(structure->TemplatePath);
}

// Raycasts are off so that a banner does not catch touches meant for what lies under it. The
// caller gets the component and reaches its object through Owner().
zv::Text* MakeText(zv::Transform* parent, std::string name, zv::Vec2 size, int fontSize) {
    zv::GameObject* obj = zv::RectTransform::CreateElement(std::move(name), parent, size);
    auto* text = obj->AddComponent<zv::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(BANNER_TEXT);
    text->SetAlignment(zv::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return text;
}

// The director's countdown, wave banner and end banners on a canvas of their own.
void BuildDirectorView(UIMatchInfor& director) {
    zv::UiCanvas* canvas = zv::UiCanvas::Create("MatchInforCanvas");
    zv::Transform* root = &canvas->Owner().GetTransform();

    zv::Text* countdown = MakeText(root, "CountDownTime", {200, 60}, 44);
    zv::RectTransform* rect = zv::RectTransform::Of(countdown->Owner());
    // Both anchors sit on the canvas's top middle, so the offset counts from the upper edge at any
    // screen height: -128 is 128 units below it.
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    // Under the HUD's bars, between the gold and the pause button, where nothing hides it.
    rect->SetAnchoredPosition({0, -128});
    director.CountDownTime = countdown;

    // The win banner is a container with its text as a child. The director holds both, TipWin for
    // the whole and PassLevel for the words.
    zv::GameObject* tipWin = zv::RectTransform::CreateElement("TipWin", root, {520, 120});
    director.TipWin = tipWin;
    director.PassLevel = MakeText(&tipWin->GetTransform(), "PassLevel", {520, 120}, 48);

    // Here the text's own object is the banner. It starts inactive, or the scene would open with
    // the loss on show.
    zv::Text* fail = MakeText(root, "TipFail", {520, 120}, 48);
    fail->SetText(zv::Localization::Translate("Txt_GameUI_RunLost"));
    fail->Owner().SetActive(false);
    director.TipFail = &fail->Owner();

    zv::GameObject* panel = zv::RectTransform::CreateElement("WaveProgress", root, {420, 90});
    auto* panelImage = panel->AddComponent<zv::Image>();
    panelImage->SetColor(PANEL);
    panelImage->SetRaycastTarget(false);
    director.WaveProgressTransform = zv::RectTransform::Of(*panel);
    // The wave numbers hang on this strip, so moving it shifts them together while the panel
    // behind stays put.
    zv::GameObject* strip =
        zv::RectTransform::CreateElement("SliderContent", &panel->GetTransform(), {420, 60});
    director.SliderContent = zv::RectTransform::Of(*strip);
    // The offsets are i - 1 steps, that is -1, 0, 1 and 2, so the second text starts in the
    // middle. WaveTexts is filled by the same index and needs room for four.
    for (int i = 0; i < 4; ++i) {
        zv::Text* number = MakeText(&strip->GetTransform(), "Wave" + std::to_string(i), {100, 60}, 40);
        zv::RectTransform::Of(number->Owner())
            ->SetAnchoredPosition({UIMatchInfor::WAVE_TEXT_STEP * static_cast<float>(i - 1), 0});
        director.WaveTexts[static_cast<std::size_t>(i)] = number;
    }
    zv::GameObject* bar = zv::RectTransform::CreateElement("WaveSlider", &panel->GetTransform(), {400, 8});
    zv::RectTransform::Of(*bar)->SetAnchoredPosition({0, -38});
    auto* fill = bar->AddComponent<zv::Image>();
    fill->SetType(zv::Image::ImageType::Filled);
    fill->SetColor(BANNER_TEXT);
    fill->SetRaycastTarget(false);
    director.WaveSlider = fill;
}

} // namespace

bool GameLevel::LoadLayers() {
    // A missing file and a table that physics refuses end the same way, in one log line and false.
    const std::optional<std::string> layers = zv::Content::LoadText(LAYERS_PATH);
    if (layers && zv::Physics2D::LoadLayers(*layers)) return true;
    zv::Log::ErrorF("GameLevel: the physics layers {} could not be read", LAYERS_PATH);
    return false;
}

GameLevel::Parts GameLevel::Build() {
    Parts parts;
    InstallPhysics();
    // May be null; the structure templates are then skipped and the rest is built as usual.
    GameData* data = GameData::Instance();

    zv::GameObject* rig = zv::GameObject::Create("CameraRig");
    rig->GetTransform().SetPosition({0, 0, -10});
    auto* follow = rig->AddComponent<zv::CameraFollow>();
    follow->SetOrthographicSize(ORTHOGRAPHIC_SIZE);
    // The shake and the controller share one follow camera, the same one the manager gets below as
    // its render camera.
    auto* shake = rig->AddComponent<ScreenShark>();
    shake->cameraOffset = follow;
    auto* camera = zv::GameObject::Create("CameraController")->AddComponent<CameraController>();
    camera->VirtualCamera = follow;

    auto* audio = zv::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    LoadHitSounds(audio->crit_sounds, "Crit", 2);
    LoadHitSounds(audio->hurt_sounds, "Hurt", 3);
    LoadHitSounds(audio->player_hurt_sounds, "PlayerHurt", 2);
    LoadHitSounds(audio->burn_sounds, "Burn", 2);
    LoadHitSounds(audio->dodge_sounds, "Dodge", 2);

    auto* spawner = zv::GameObject::Create("EntitySpawnerManager")->AddComponent<EntitySpawnerManager>();
    // The document is moved into the registry under its own path. Without it EntityBirthTemplate
    // is left as it was made.
    if (std::optional<nlohmann::ordered_json> birth = zv::Content::LoadJson(ENTITY_BIRTH_PATH))
        spawner->EntityBirthTemplate = EntityBirth::RegisterTemplate(ENTITY_BIRTH_PATH, std::move(*birth));
    else
        zv::Log::ErrorF("GameLevel: the birth marker {} is missing", ENTITY_BIRTH_PATH);
    Structure::InstallOn(*spawner);
    if (data) EnsureStructureTemplates(*data);
    parts.Spawner = spawner;
    parts.Effects = EffectPoolManager::Create();
    parts.Projectiles = ProjectilesPool::Create();

    // An empty object whose transform is all the wave service takes.
    zv::GameObject* bounds = zv::GameObject::Create("CameraBounds");
    auto* service = zv::GameObject::Create("MainService")->AddComponent<MainService>();
    service->SpawnerManager = spawner;
    service->ScreenShark = shake;
    service->CameraBounds = &bounds->GetTransform();
    zv::UiCanvas* revive = zv::UiCanvas::Create("ADBuyUICanvas");
    revive->SetSortOrder(REVIVE_SORT_ORDER);
    service->ADBuyUI = ADBuyUI::CreateFromContent(&revive->Owner().GetTransform());
    parts.Service = service;

    auto* director = zv::GameObject::Create("UIMatchInfor")->AddComponent<UIMatchInfor>();
    // Done right after the director is made, so its text and image pointers are set before the
    // scene starts.
    BuildDirectorView(*director);
    parts.Director = director;

    // The rest-phase characters, made and parked when the scene starts.
    parts.Keepers = zv::GameObject::Create("NPCManager")->AddComponent<NPCManager>();

    // Parent for the map, which comes later, once the manager's start routine has loaded the
    // document.
    zv::GameObject* container = zv::GameObject::Create("MapContainer");
    // Made last: it makes the players at once and starts the run when the scene starts.
    zv::GameObject* managerObj = zv::GameObject::Create("GameManager");
    // Adding the component runs Awake, so the local player exists by the next line while the
    // fields set below are still empty. Awake must not rely on them; Start may.
    auto* manager = managerObj->AddComponent<GameManager>();
    manager->EntitySpawnerManager = spawner;
    manager->EffectPoolManager = parts.Effects;
    manager->ProjectilesPool = parts.Projectiles;
    manager->MainService = service;
    manager->MapContainer = &container->GetTransform();
    manager->MainRenderCamera = follow;
    // The wave service hooks the local player's death and damage when it starts, before the
    // manager does: it takes the player the manager has just made.
    service->Player = manager->LocalPlayer();
    // The pointers in Parts refer to components on scene objects and are good only as long as
    // those objects live.
    parts.Manager = manager;
    return parts;
}
