#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/frame/ClientMsgListener.h"
#include "game/ui/menus/UIMenuBase.h"

namespace zv {
class Button;
class Text;
} // namespace zv
class UISelectButton;

// The tab bar over the menus while a Single run is prepared: the diamond count, the tabs
// (set-up page, characters, a tab that only highlights, the level pass, weapons), diamonds
// for a rewarded advert, and the settings.
class Navigation : public UIMenuBase {
public:
    static constexpr int PASS_TAB = 3;

    zv::Ref<zv::Text> TxtDiamond;
    std::vector<zv::Ref<UISelectButton>> Btns;
    int CurSelectIndex = 0;
    zv::Ref<zv::Button> AdBtn;
    zv::Ref<zv::Button> SettingBtn;

    void Setup() override;
    void Init() override;
    void ChangeDiamond(const std::any& arg);
    void SetSelect();
    void OnClickBtns(int Index);
    void OnClickAd();
    void OnClickSetting();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ClientMsgHandle m_Diamond;
};
