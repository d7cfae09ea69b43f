/*
 * Works out the score of a finished run and shows or hides the panel that displays it. Init
 * collects the character, difficulty and wave from the run's state and hands them to RunScore,
 * which uses nothing but its arguments. The rank button passes on to the ranking screen.
 */
#include "game/ui/social/WXReport.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/widgets/Text.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/run/RunData.h"
#include "game/ui/social/WeChatRank.h"

namespace {
constexpr int LOW_SCORE_CHARACTERS[] = {1030, 1018};
constexpr float LOW_SCORE_FACTOR = 0.8f;
} // namespace

int WXReport::RunScore(int characterNumber, int difficultyLevel, int gameWave) {
    float factor = 1.0f;
    for (int number : LOW_SCORE_CHARACTERS)
        if (characterNumber == number) factor = LOW_SCORE_FACTOR;
    // Character 1030 at level 2 on wave index 4 gives 0.8 x 300 x 5 = 1200; another character gets
    // 1500.
    const float score =
        factor * static_cast<float>(difficultyLevel * 100 + 100) * static_cast<float>(gameWave + 1);
    return static_cast<int>(score);
}

int WXReport::Init() {
    // Stays 0 when a link on the way to the card is null; 0 is not a low-score character, so the
    // factor is then 1.
    int character = 0;
    if (PlayerManager* roster = PlayerManager::Instance())
        if (UserInfo* me = roster->GetMyPlayer(); me && me->RunData && me->RunData->CurrentCharacter)
            character = me->RunData->CurrentCharacter->CardNumber;
    const int level = RunData::Difficulty ? RunData::Difficulty->Level() : 0;
    const int score = RunScore(character, level, RunData::GameWave);
    if (zv::GameObject* panel = Panel.Get()) panel->SetActive(true);
    if (zv::Text* text = ScoreTxt.Get()) text->SetText(std::to_string(score));
    return score;
}

void WXReport::OnRankClick() {
    ::WeChatRank* rank = WeChatRank.Get();
    if (!rank) return;
    rank->Owner().SetActive(true);
    rank->Init();
}

void WXReport::OnCloseBtnClick() {
    if (zv::GameObject* panel = Panel.Get()) panel->SetActive(false);
}
