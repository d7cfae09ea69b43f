// The player script's death on purpose: the character runs into the monsters and never
// stands, so its weapons never fire (they aim only while their owner stands), until it
// dies. The revive offer is taken with the pointer, its advert watched to the end and
// closed, and once the character stands again the script plays on as usual.
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/widgets/Text.h"
#include "game/arena/EntityBirth.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/flow/match/GameManager.h"
#include "game/rules/run/RunData.h"
#include "tools/player/PlayerScript.h"

namespace {

// Frames the offer is shown before its picture and the press on Yes.
constexpr int OFFER_SHOT_FRAMES = 30;
// Frames into an advert's countdown for its picture.
constexpr int ADVERT_SHOT_FRAMES = 15;
// Frames the revived character stands, with nothing in front of it, before its picture.
constexpr int REVIVED_SHOT_FRAMES = 30;
// A press on Yes that brought no advert in this long is made again.
constexpr int ADVERT_WAIT_FRAMES = 60 * 5;

bool InAdvertOverlay(const zv::GameObject* o) {
    while (o) {
        if (o->Name().starts_with("Advert:")) return true;
        const zv::Transform* parent = o->GetTransform().Parent();
        o = parent ? &parent->Owner() : nullptr;
    }
    return false;
}

// The advert in front of the game, as its panel shows it: its countdown line, or none.
const zv::Text* AdvertLine() {
    const std::optional<ScreenControls::Control> panel = ScreenControls::FindDrawn("Panel");
    if (!panel || !InAdvertOverlay(panel->Object)) return nullptr;
    for (const zv::Text* text : panel->Object->GetComponentsInChildren<zv::Text>())
        if (text->GetText().starts_with("Reward")) return text;
    return nullptr;
}

bool AdvertShown() {
    const std::optional<ScreenControls::Control> panel = ScreenControls::FindDrawn("Panel");
    const std::optional<ScreenControls::Control> card = ScreenControls::FindDrawn("Card/Close");
    return (panel && InAdvertOverlay(panel->Object)) || (card && InAdvertOverlay(card->Object));
}

} // namespace

void PlayerScript::OwnDeathReport(const char* event) {
    zv::Log::InfoF("Player script: {} in wave {} (frame {})", event, RunData::GameWave + 1, m_Frame);
    Report(nlohmann::ordered_json{{"event", event}, {"wave", RunData::GameWave + 1}}.dump());
}

bool PlayerScript::OwnDeath() {
    const GameManager* flow = GameManager::Instance();
    const FirstPlayerController* player = flow ? flow->LocalPlayer() : nullptr;
    const bool alive = player && !player->IsDead;
    ++m_DeathFrames;
    switch (m_DeathStep) {
    case DeathStep::Charge:
        if (!player || alive) return false;
        ReleaseStick();
        OwnDeathReport("died");
        m_DeathStep = DeathStep::Offer;
        m_DeathFrames = 0;
        return true;
    case DeathStep::Offer:
        // Nothing to answer yet (or any more: with no revive left the run ends).
        if (!ScreenControls::Find("Panel/Yes")) {
            m_DeathFrames = 0;
            return false;
        }
        if (m_DeathFrames == OFFER_SHOT_FRAMES) Shot("offer");
        if (m_DeathFrames <= OFFER_SHOT_FRAMES || m_Wait > 0) return true;
        if (TapControl("Panel/Yes")) {
            m_DeathStep = DeathStep::Advert;
            m_DeathFrames = 0;
            m_AdvertSeen = false;
        }
        return true;
    case DeathStep::Advert:
        // The revive pays as the advert's countdown ends, with the advert still up.
        if (alive) {
            OwnDeathReport("revived");
            m_DeathStep = DeathStep::Revived;
            m_DeathFrames = 0;
            return true;
        }
        if (AdvertShown()) {
            if (!m_AdvertSeen) {
                m_AdvertSeen = true;
                m_DeathFrames = 0;
            }
            const zv::Text* line = AdvertLine();
            if (!m_AdvertShotTaken && m_DeathFrames >= ADVERT_SHOT_FRAMES && line &&
                line->GetText().starts_with("Reward in")) {
                m_AdvertShotTaken = true;
                Shot("advert");
            }
            return true; // closed by the script's advert watch once it offers to close
        }
        // An offer that asks for more adverts shows again after each; a press that brought
        // none is made again.
        if (m_Wait == 0 && (m_AdvertSeen || m_DeathFrames > ADVERT_WAIT_FRAMES) && TapControl("Panel/Yes")) {
            m_AdvertSeen = false;
            m_DeathFrames = 0;
        }
        return true;
    case DeathStep::Revived:
        if (AdvertShown()) {
            m_DeathFrames = 0;
            return true;
        }
        ReleaseStick();
        if (m_DeathFrames < REVIVED_SHOT_FRAMES) return true;
        Shot("revived");
        m_DeathStep = DeathStep::Done;
        return false;
    case DeathStep::Done:
        return false;
    }
    return false;
}

// Straight at the nearest monster (or where one is about to be born), never standing still.
void PlayerScript::Charge(FirstPlayerController& player) {
    const GameManager* flow = GameManager::Instance();
    const EntitySpawnerManager* spawner = flow ? flow->EntitySpawnerManager.Get() : nullptr;
    const zv::Vec2 at = player.Position();
    zv::Vec2 target;
    float best = 0;
    bool found = false;
    auto consider = [&](zv::Vec2 p) {
        const zv::Vec2 d = p - at;
        const float sq = d.x * d.x + d.y * d.y;
        if (found && sq >= best) return;
        found = true;
        best = sq;
        target = p;
    };
    if (spawner) {
        for (std::size_t i = 0; i < spawner->Enemies().size(); ++i)
            if (const Unit* u = spawner->Enemies()[i]; u && !u->IsDead) consider(u->Position());
        for (std::size_t i = 0; i < spawner->Bosses().size(); ++i)
            if (const Unit* u = spawner->Bosses()[i]; u && !u->IsDead) consider(u->Position());
        if (!found)
            for (const EntityBirth* birth : spawner->Births())
                if (birth) {
                    const zv::Vec3 p = birth->GetTransform().Position();
                    consider({p.x, p.y});
                }
    }
    // Pressed against a monster (or with none about) the way stays what it was.
    if (found && best > 1.0f) m_ChargeDirection = (target - at).Normalized();
    Steer(m_ChargeDirection);
}
