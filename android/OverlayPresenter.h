#pragma once
#include <array>
#include <string>
#include <vector>

#include "android/AdPresenter.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

namespace zv {
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace zv

namespace zv::sim {

// The window's advert presenter: a shown advert appears on a canvas of its own above every
// screen, toast and the curtain, runs on the unscaled clock (so it plays while the game's
// time stands still) and is watched, clicked, skipped and closed by the player. Each of
// those becomes the unit's message. While an advert is open it takes every pointer and key
// event, so the game beneath sees none; a banner takes only what lands on its strip.
class OverlayPresenter : public AdPresenter, public InputInterceptor {
public:
    static constexpr int SORT_ORDER = 31000;
    static constexpr float TIMED_SECONDS = 3.0f;  // interstitial and full-screen
    static constexpr float SPLASH_SECONDS = 2.0f; // closes itself
    static constexpr float BANNER_HEIGHT = 50.0f;

    enum class Look { Rewarded, Interstitial, FullScreen, Banner, Splash, Native };
    // How a unit (by its target object, "CSJRewardADMgr") shows: its network and its look.
    struct UnitLook {
        std::string Network;
        Look Kind = Look::Interstitial;
    };
    static UnitLook LookOf(const std::string& unit);
    // "rewarded", "interstitial", "full-screen", "banner", "splash", "native".
    static const char* KindName(Look look);

    OverlayPresenter() = default;
    ~OverlayPresenter() override;
    OverlayPresenter(const OverlayPresenter&) = delete;
    OverlayPresenter& operator=(const OverlayPresenter&) = delete;

    void Present(const AdPresentation& advert, const Report& report) override;
    void Dismiss(const std::string& unit) override;

    bool TakePointer(const PointerEvent& event) override;
    bool TakeKey(Key key, bool down) override;

    // Runs the open adverts' clocks; the overlay's canvas calls it every frame.
    void Tick(float unscaledDt);

    // The adverts on show, oldest first, and the root object of one (tests, by unit).
    std::size_t OpenCount() const { return m_Open.size(); }
    GameObject* AdvertObject(const std::string& unit) const;

private:
    struct Open {
        AdPresentation Advert;
        Report Send;
        UnitLook Looks;
        Ref<GameObject> Root;
        Ref<GameObject> Panel;  // a click on it is the advert's click
        Ref<GameObject> Button; // Skip, then Close x; the banner's and the card's x
        Ref<Text> ButtonLabel;
        Ref<Text> RewardLine;
        Ref<RectTransform> ProgressFill;
        float Elapsed = 0;
        bool Ended = false; // watched to the end (rewarded) or its time is up
    };

    void EnsureCanvas();
    void Build(Open& open);
    void BuildPanel(Open& open, GameObject& root, const std::string& title);
    void Refresh(Open& open);
    // The open advert that takes the input: the newest that is no banner; null for none.
    Open* Modal();
    Open* Find(GameObject* hit, bool bannersOnly);
    void Click(Open& open, GameObject* target);
    void Emit(Open& open, AdEvent event);
    void Close(const Open* open);
    void Finish(Open& open);
    // Holds the game's time while a modal advert is open, and lets it go after.
    void HoldTheGame();

    Ref<GameObject> m_Canvas;
    std::vector<Open> m_Open;
    // What each pointer went down on while an advert took it (mouse and ten fingers).
    std::array<Ref<GameObject>, 11> m_Pressed{};
    std::array<bool, 11> m_Taken{};
    bool m_Holding = false;
};

} // namespace zv::sim
