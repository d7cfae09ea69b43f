#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class WeChatRank;
namespace zv {
class GameObject;
class Text;
} // namespace zv

// The score panel of the end-of-run page, with the way into the friends' ranking.
class WXReport : public zv::Component {
public:
    zv::Ref<zv::GameObject> Panel;
    zv::Ref<zv::Text> ScoreTxt;
    zv::Ref<::WeChatRank> WeChatRank;

    // The run's score, shown on the panel.
    int Init();
    void OnRankClick();
    void OnCloseBtnClick();

    // The score of a run: 0.8 for the characters 1030 and 1018, 1 for the others, times
    // (difficulty level x 100 + 100) times the number of the wave reached (wave index + 1),
    // in single precision and cut to a whole number.
    static int RunScore(int characterNumber, int difficultyLevel, int gameWave);
};
