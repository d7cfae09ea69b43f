/*
 * Reads the best score from the save data on each call.
 */
#include "game/ads/channels/WeChatTool.h"

#include "game/frame/SaveData.h"

int WeChatTool::GetLocalScore() {
    return SaveData::GetInt(SaveData::WX_SCORE);
}
