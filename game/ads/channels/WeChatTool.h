#pragma once
#include <string>

// The friends' ranking and share hooks of the WeChat builds; here only the local best
// score can be read.
class WeChatTool {
public:
    static constexpr const char* ScoreKey = "wx_score";
    static inline std::string ShareTxt;
    static inline std::string shareImgUrl;

    // The stored best score (0 when none).
    static int GetLocalScore();
    static void ReportRank(int score) { (void)score; }
    static void WeChatShare() {}
};
