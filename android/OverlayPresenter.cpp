/*
 * Draws simulated adverts over the game and turns clicks, the Escape key and elapsed time into ad
 * events. Present builds an advert under a shared canvas and makes this object the input
 * interceptor; from then on a clock component on the canvas drives Tick, while TakePointer and
 * TakeKey decide which input the game still gets. They all work on m_Open, newest advert last.
 * Close removes an entry, gives up the interceptor with the last one and lets game time run again
 * once nothing modal is open. Of the scripted outcomes only Silent has an effect here; otherwise
 * the player and the clock decide.
 */
#include "android/OverlayPresenter.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"

namespace zv::sim {

namespace {

constexpr Color DIM{0.02f, 0.03f, 0.06f, 0.78f};
constexpr Color PANEL{0.13f, 0.15f, 0.21f, 1};
constexpr Color PANEL_EDGE{0.96f, 0.84f, 0.42f, 1};
constexpr Color TITLE{0.82f, 0.86f, 0.93f, 1};
constexpr Color REWARD{1, 1, 1, 1};
constexpr Color TRACK{0.07f, 0.08f, 0.12f, 1};
constexpr Color FILL{0.96f, 0.76f, 0.26f, 1};
constexpr Color BUTTON{0.27f, 0.52f, 0.93f, 1};
constexpr Color LABEL{1, 1, 1, 1};

// The overlay's clock: every frame, on unscaled time.
class OverlayClock : public Component {
public:
    OverlayPresenter* Presenter = nullptr;
    unsigned Hooks() const override { return HookUpdate; }

protected:
    void Update() override {
        if (Presenter) Presenter->Tick(Time::UnscaledDeltaTime());
    }
};

GameObject* Element(std::string name, GameObject& parent, Vec2 size) {
    return RectTransform::CreateElement(std::move(name), &parent.GetTransform(), size);
}

Image* Fill(GameObject& obj, Color color, bool raycast) {
    auto* image = obj.AddComponent<Image>();
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

Text* Label(GameObject& obj, std::string text, int size, Color color) {
    auto* label = obj.AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(TextAnchor::MiddleCenter);
    // A press on a caption must hit the button or panel beneath it, not the text.
    label->SetRaycastTarget(false);
    return label;
}

// Anchor and pivot are the same point, so the position is the offset between matching points of
// parent and child: {0.5, 1} with {0, -20} puts the child's top edge 20 units below the parent's
// top.
void Place(GameObject& obj, Vec2 anchor, Vec2 position) {
    RectTransform* rect = RectTransform::Of(obj);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition(position);
}

// The element under the point that takes pointer events, or null.
GameObject* HitAt(Vec2 position) {
    UiGraphic* hit = UiSystem::Raycast(position);
    return hit ? &hit->Owner() : nullptr;
}

// Seconds until a timed look ends: the script's watch time for a rewarded advert.
float LengthOf(OverlayPresenter::Look kind, double watchSeconds) {
    // A negative watch time counts as 0, and a length of 0 ends the advert at its first Tick.
    return kind == OverlayPresenter::Look::Rewarded ? float(std::max(0.0, watchSeconds))
                                                    : OverlayPresenter::TIMED_SECONDS;
}

// Walks up the parents, so an object is also within itself. A null object or a null root gives
// false, which lets callers pass handles whose object is gone.
bool Within(const GameObject* obj, const GameObject* root) {
    for (const Transform* t = obj ? &obj->GetTransform() : nullptr; t; t = t->Parent())
        if (&t->Owner() == root) return true;
    return false;
}

} // namespace

// Splits a unit name into network and kind at the first table word found in it.
// "GdtNewInterstitial" gives "Gdt" and Interstitial; had "Interstitial" been tried first, the
// network would come out as "GdtNew".
OverlayPresenter::UnitLook OverlayPresenter::LookOf(const std::string& unit) {
    struct Word {
        const char* Text;
        Look Kind;
    };
    // Longer words first: "NewInterstitial" holds "Inter".
    static const Word WORDS[] = {{"NewInterstitial", Look::Interstitial},
                                 {"Interstitial", Look::Interstitial},
                                 {"Fullscreen", Look::FullScreen},
                                 {"FullScreen", Look::FullScreen},
                                 {"Reward", Look::Rewarded},
                                 {"Video", Look::Rewarded},
                                 {"Banner", Look::Banner},
                                 {"Splash", Look::Splash},
                                 {"Native", Look::Native},
                                 {"Inter", Look::Interstitial}};
    for (const Word& w : WORDS) {
        const std::size_t at = unit.find(w.Text);
        // A word at position 0 would leave no network name, so it does not count: "Banner1"
        // matches nothing and comes back whole, as an Interstitial.
        if (at != std::string::npos && at > 0) return {unit.substr(0, at), w.Kind};
    }
    return {unit, Look::Interstitial};
}

const char* OverlayPresenter::KindName(Look look) {
    switch (look) {
    case Look::Rewarded:
        return "rewarded";
    case Look::Interstitial:
        return "interstitial";
    case Look::FullScreen:
        return "full-screen";
    case Look::Banner:
        return "banner";
    case Look::Splash:
        return "splash";
    case Look::Native:
        return "native";
    }
    // Reached only by a value outside the enumerators above.
    return "advert";
}

// Gives back the global state this object may still own: the interceptor, if no one else has taken
// it over, and the hold on game time.
OverlayPresenter::~OverlayPresenter() {
    if (Input::Interceptor() == this) Input::SetInterceptor(nullptr);
    if (m_Holding) Time::SetHeld(false);
    if (GameObject* canvas = m_Canvas.Get()) {
        // The clock holds a raw pointer to this object; cleared, an Update still to come does
        // nothing.
        if (auto* clock = canvas->GetComponent<OverlayClock>()) clock->Presenter = nullptr;
        GameObject::Destroy(canvas);
    }
}

void OverlayPresenter::EnsureCanvas() {
    if (m_Canvas) return;
    // The world was reset under us: what was open went with it.
    m_Open.clear();
    UiCanvas* canvas = UiCanvas::Create("AdOverlay");
    canvas->SetSortOrder(SORT_ORDER);
    // Open adverts are children of this canvas, so it has to outlast a scene load for them to stay
    // up.
    DontDestroyOnLoad(&canvas->Owner());
    canvas->Owner().AddComponent<OverlayClock>()->Presenter = this;
    m_Canvas = &canvas->Owner();
}

void OverlayPresenter::Present(const AdPresentation& advert, const Report& report) {
    EnsureCanvas();
    Dismiss(advert.Unit); // a unit shows one advert at a time
    Open open;
    open.Advert = advert;
    open.Send = report;
    open.Looks = LookOf(advert.Unit);
    Build(open);
    // Everything but a banner is modal, a splash and a native card included: it takes all pointer
    // and key input and holds the game's time.
    const bool modal = open.Looks.Kind != Look::Banner;
    m_Open.push_back(std::move(open));
    // The entry in the list is the live one now; the local has been moved from.
    Refresh(m_Open.back());
    Input::SetInterceptor(this);
    // What the game held goes up now; it never sees the release otherwise.
    if (modal) Input::ReleaseHeld();
    // Comes after the push, since Modal() has to find the new advert in the list. A banner on its
    // own leaves the time running.
    HoldTheGame();
}

// A phone pauses the game behind a full-screen advert: the game's time stands still while
// one is open, so nothing happens beneath it (a revive's short shield included) until it
// closes.
void OverlayPresenter::HoldTheGame() {
    const bool hold = Modal() != nullptr;
    // Only a hold of its own is let go.
    if (hold || m_Holding) Time::SetHeld(hold);
    m_Holding = hold;
}

// Puts the advert's objects under one root and stores the handles later calls rely on: Root to
// find and destroy it, Panel for clicks on the advert itself, Button for skipping or closing. A
// splash gets no button, as Tick closes it.
void OverlayPresenter::Build(Open& open) {
    GameObject* root = Element("Advert:" + open.Advert.Unit, *m_Canvas, {0, 0});
    RectTransform::Of(*root)->Stretch();
    open.Root = root;
    const std::string title =
        fmt::format("Advertisement (simulated): {} \u00b7 {}", open.Looks.Network, KindName(open.Looks.Kind));
    switch (open.Looks.Kind) {
    case Look::Rewarded:
    case Look::Interstitial:
    case Look::FullScreen: {
        GameObject* dim = Element("Dim", *root, {0, 0});
        RectTransform::Of(*dim)->Stretch();
        // Takes raycasts so that a press beside the panel lands here; Click then finds it outside
        // Panel and reports nothing.
        Fill(*dim, DIM, true);
        BuildPanel(open, *root, title);
        break;
    }
    case Look::Banner: {
        GameObject* strip = Element("Strip", *root, {0, BANNER_HEIGHT});
        RectTransform* rect = RectTransform::Of(*strip);
        // Anchored to both bottom corners, so the strip's width of 0 means the parent's full width
        // and only the height is fixed.
        rect->SetAnchors({0, 0}, {1, 0});
        rect->SetPivot({0.5f, 0});
        rect->SetAnchoredPosition({0, 0});
        Fill(*strip, PANEL, true);
        open.Panel = strip;
        Label(*Element("Title", *strip, {520, BANNER_HEIGHT}), title, 20, TITLE);
        GameObject* close = Element("Close", *strip, {BANNER_HEIGHT, BANNER_HEIGHT});
        Place(*close, {1, 0.5f}, {0, 0});
        Fill(*close, BUTTON, true);
        open.ButtonLabel =
            Label(*Element("Label", *close, {BANNER_HEIGHT, BANNER_HEIGHT}), "\u00d7", 30, LABEL);
        open.Button = close;
        break;
    }
    case Look::Splash: {
        GameObject* splash = Element("Splash", *root, {0, 0});
        RectTransform::Of(*splash)->Stretch();
        Fill(*splash, PANEL, true);
        open.Panel = splash;
        Label(*Element("Title", *splash, {600, 60}), title, 28, TITLE);
        break;
    }
    case Look::Native: {
        GameObject* card = Element("Card", *root, {300, 180});
        Place(*card, {1, 0}, {-16, 16});
        Fill(*card, PANEL, true);
        open.Panel = card;
        GameObject* text = Element("Title", *card, {280, 120});
        Place(*text, {0.5f, 0}, {0, 16});
        Label(*text, title, 18, TITLE)->SetWrap(true);
        GameObject* close = Element("Close", *card, {44, 44});
        Place(*close, {1, 1}, {0, 0});
        Fill(*close, BUTTON, true);
        open.ButtonLabel = Label(*Element("Label", *close, {44, 44}), "\u00d7", 28, LABEL);
        open.Button = close;
        break;
    }
    }
}

// The panel of the three timed looks. The reward line and the button's caption start empty;
// Refresh fills them in and decides whether the button shows, so it has to run after Build.
void OverlayPresenter::BuildPanel(Open& open, GameObject& root, const std::string& title) {
    // 8 units larger than the panel both ways and created before it, so it shows as a rim around
    // it.
    GameObject* edge = Element("Edge", root, {548, 428});
    Fill(*edge, PANEL_EDGE, false);
    GameObject* panel = Element("Panel", root, {540, 420});
    Fill(*panel, PANEL, true);
    open.Panel = panel;

    GameObject* heading = Element("Title", *panel, {500, 48});
    Place(*heading, {0.5f, 1}, {0, -20});
    Label(*heading, title, 24, TITLE);

    if (open.Looks.Kind == Look::Rewarded) {
        GameObject* line = Element("Reward", *panel, {500, 110});
        Place(*line, {0.5f, 0.5f}, {0, 50});
        open.RewardLine = Label(*line, "", 56, REWARD);
    }
    GameObject* track = Element("Progress", *panel, {460, 18});
    Place(*track, {0.5f, 0.5f}, {0, -40});
    Fill(*track, TRACK, false);
    GameObject* fill = Element("Fill", *track, {0, 0});
    RectTransform* fillRect = RectTransform::Of(*fill);
    fillRect->SetPivot({0, 0.5f});
    // Both anchors start on the track's left edge, which makes the bar empty. With a size delta of
    // 0 its width comes from the anchors alone, so Refresh needs to move only the right one.
    fillRect->SetAnchors({0, 0}, {0, 1});
    fillRect->SetSizeDelta({0, 0});
    Fill(*fill, FILL, false);
    open.ProgressFill = fillRect;

    GameObject* button = Element("Button", *panel, {240, 70});
    Place(*button, {0.5f, 0}, {0, 30});
    Fill(*button, BUTTON, true);
    open.ButtonLabel = Label(*Element("Label", *button, {240, 70}), "", 30, LABEL);
    open.Button = button;
}

// Brings a timed panel in line with Elapsed and Ended; the other looks show nothing that changes.
void OverlayPresenter::Refresh(Open& open) {
    const Look kind = open.Looks.Kind;
    if (kind != Look::Rewarded && kind != Look::Interstitial && kind != Look::FullScreen) return;
    const float length = LengthOf(kind, open.Advert.WatchSeconds);
    // With a length of 20 and 5 seconds elapsed this is 0.25, so the bar fills 115 of the track's
    // 460 units. A length of 0 counts as done, which avoids dividing by it.
    const float done = length > 0 ? std::min(1.0f, open.Elapsed / length) : 1.0f;
    if (RectTransform* fill = open.ProgressFill.Get()) fill->SetAnchors({0, 0}, {done, 1});
    // The seconds left are rounded up: 20 less 5.3 elapsed is 14.7 and reads 15, and the last
    // second still reads 1.
    if (Text* line = open.RewardLine.Get())
        line->SetText(open.Ended ? std::string("Reward earned")
                                 : fmt::format("Reward in {} s", int(std::ceil(length - open.Elapsed))));
    // Before the end only a unit that can be skipped has a button; at the end it closes.
    const bool skip = kind == Look::Rewarded && !open.Ended && open.Advert.CanSkip;
    if (GameObject* button = open.Button.Get()) button->SetActive(open.Ended || skip);
    if (Text* label = open.ButtonLabel.Get()) label->SetText(open.Ended ? "Close \u00d7" : "Skip");
}

void OverlayPresenter::Tick(float unscaledDt) {
    // By index, newest last: a splash closing itself leaves the loop's list.
    for (std::size_t i = 0; i < m_Open.size();) {
        // The index moves on only when the entry stays; after a Close the next advert has slid
        // into this place.
        Open& open = m_Open[i];
        // The advert's objects were destroyed from elsewhere: the entry goes too, without an
        // event.
        if (!open.Root) {
            Close(&open);
            continue;
        }
        open.Elapsed += unscaledDt > 0 ? unscaledDt : 0;
        const Look kind = open.Looks.Kind;
        if (kind == Look::Splash && open.Elapsed >= SPLASH_SECONDS) {
            Emit(open, AdEvent::Completed);
            Emit(open, AdEvent::Closed);
            Close(&open);
            continue;
        }
        const bool timed = kind == Look::Rewarded || kind == Look::Interstitial || kind == Look::FullScreen;
        const float length = LengthOf(kind, open.Advert.WatchSeconds);
        // Ended keeps this to one time per advert. It runs before Refresh, so the bar, the text
        // and the Close button change in the same frame.
        if (timed && !open.Ended && open.Elapsed >= length) Finish(open);
        Refresh(open);
        ++i;
    }
}

// Reports the completion but leaves the advert open; Closed follows when the player presses the
// button or Escape.
void OverlayPresenter::Finish(Open& open) {
    open.Ended = true;
    Emit(open, AdEvent::Completed);
}

void OverlayPresenter::Emit(Open& open, AdEvent event) {
    // A scripted silent advert is never heard of again, whatever the player does.
    if (open.Advert.Outcome == AdOutcome::Silent || !open.Send) return;
    // The time is 0 because the event is happening now, whereas the headless presenter reports
    // events ahead of time.
    open.Send(event, 0);
}

// Removes the entry with this address, so the caller's pointer or reference is dead afterwards. It
// sends no event: a caller that owes a Closed must emit it first.
void OverlayPresenter::Close(const Open* open) {
    for (auto it = m_Open.begin(); it != m_Open.end(); ++it) {
        if (&*it != open) continue;
        if (GameObject* root = it->Root.Get()) GameObject::Destroy(root);
        m_Open.erase(it);
        break;
    }
    // Another advert may still need the input, and an interceptor set by someone else is left
    // alone.
    if (m_Open.empty() && Input::Interceptor() == this) Input::SetInterceptor(nullptr);
    // Comes after the erase, so the time is let go only if no other modal advert remains.
    HoldTheGame();
}

// Takes the unit's advert down without telling the game; an unknown unit is ignored.
void OverlayPresenter::Dismiss(const std::string& unit) {
    for (const Open& open : m_Open) {
        if (open.Advert.Unit == unit) {
            Close(&open);
            // Close has erased from the list this loop walks, so the loop must not go on.
            return;
        }
    }
}

GameObject* OverlayPresenter::AdvertObject(const std::string& unit) const {
    for (const Open& open : m_Open)
        if (open.Advert.Unit == unit) return open.Root.Get();
    return nullptr;
}

// Newest first, so the latest modal advert gets the input. An entry whose root is gone is passed
// over and cannot hold the game while it waits for Tick to drop it.
OverlayPresenter::Open* OverlayPresenter::Modal() {
    for (auto it = m_Open.rbegin(); it != m_Open.rend(); ++it)
        if (it->Looks.Kind != Look::Banner && it->Root) return &*it;
    return nullptr;
}

// Newest first as well. A null hit belongs to no advert.
OverlayPresenter::Open* OverlayPresenter::Find(GameObject* hit, bool bannersOnly) {
    for (auto it = m_Open.rbegin(); it != m_Open.rend(); ++it) {
        if (bannersOnly && it->Looks.Kind != Look::Banner) continue;
        if (Within(hit, it->Root.Get())) return &*it;
    }
    return nullptr;
}

// Answers whether the event is kept from the game. A pointer is claimed on Down and stays claimed
// until its Up, even if the advert closes in between, so the game never gets the rest of a press
// whose start it did not see.
bool OverlayPresenter::TakePointer(const PointerEvent& event) {
    // There is no slot to track such a pointer, so it can click nothing, but a modal advert still
    // keeps it from the game.
    if (event.Id < 0 || std::size_t(event.Id) >= m_Pressed.size()) return Modal() != nullptr;
    const std::size_t id = std::size_t(event.Id);
    Open* modal = Modal();
    if (event.Phase == PointerPhase::Down) {
        GameObject* hit = HitAt(event.Position);
        Open* owner = modal ? modal : Find(hit, true);
        if (!owner) return false; // a banner's strip was missed: the game's
        m_Taken[id] = true;
        // With a modal advert open the press is taken wherever it lands; a hit outside that
        // advert, on a banner for instance, is stored as null and leads to no click.
        m_Pressed[id] = Within(hit, owner->Root.Get()) ? hit : nullptr;
        return true;
    }
    // This press did not begin on an advert. The game goes on receiving it unless a modal advert
    // has opened since.
    if (!m_Taken[id]) return modal != nullptr;
    if (event.Phase == PointerPhase::Up) {
        m_Taken[id] = false;
        GameObject* pressed = m_Pressed[id].Get();
        m_Pressed[id].Reset();
        GameObject* hit = HitAt(event.Position);
        // A click needs press and release on the same object; sliding off before letting go
        // cancels it. If the object was destroyed meanwhile, pressed is null.
        if (pressed && hit == pressed)
            if (Open* owner = Find(hit, false)) Click(*owner, hit);
    }
    return true;
}

void OverlayPresenter::Click(Open& open, GameObject* target) {
    GameObject* button = open.Button.Get();
    if (button && Within(target, button)) {
        // Leaving a rewarded advert early reports Skipped and then Closed. After the end, and for
        // the other looks, the button reports Closed alone.
        if (open.Looks.Kind == Look::Rewarded && !open.Ended) {
            if (!open.Advert.CanSkip) return;
            Emit(open, AdEvent::Skipped);
        }
        Emit(open, AdEvent::Closed);
        Close(&open);
        return;
    }
    // Whatever is on the panel but not on the button counts as a click on the advert, which stays
    // open.
    if (Within(target, open.Panel.Get())) Emit(open, AdEvent::Clicked);
}

// While a modal advert is open every key is kept from the game, presses and releases alike; under
// a banner alone the keys pass through.
bool OverlayPresenter::TakeKey(Key key, bool down) {
    Open* modal = Modal();
    if (!modal) return false;
    // Back leaves the advert as it stands: before its end that is a close without reward.
    if (key == Key::Escape && down) {
        // Emitted before Close, which erases the entry modal points to.
        Emit(*modal, AdEvent::Closed);
        Close(modal);
    }
    return true;
}

} // namespace zv::sim
