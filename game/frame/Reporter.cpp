#include "game/frame/Reporter.h"

#include "game/ads/UmengSDKHost.h"

void Reporter::Event(std::string_view ev, std::string_view label) {
    if (UmengSDKHost::ins && UmengSDKHost::ins->hasRun) UmengSDKHost::Event(ev, label);
}
