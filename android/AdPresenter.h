#pragma once
#include <functional>
#include <string>

namespace zv::sim {

// How a shown advert ends, as a script sets it.
enum class AdOutcome {
    Complete,   // watched to the end, then closed
    Skip,       // skipped, then closed
    CloseEarly, // closed before the end, no reward
    ShowFail,   // the show fails with a text
    Silent,     // nothing more is heard of it
};

// What a presenter reports of a shown advert; the network turns each into its message.
enum class AdEvent { Clicked, Completed, Skipped, Closed };

struct AdPresentation {
    std::string Unit; // the unit (its target object) whose advert is shown
    AdOutcome Outcome = AdOutcome::Complete;
    double WatchSeconds = 1.0; // real time until the scripted outcome
    bool Click = false;        // the viewer clicks the advert
    bool CanSkip = false;      // the unit has a skip message
};

// Puts a shown advert before the player and reports what happens to it. report takes
// the event and a delay in real seconds from now.
class AdPresenter {
public:
    using Report = std::function<void(AdEvent event, double delaySeconds)>;
    virtual ~AdPresenter() = default;
    virtual void Present(const AdPresentation& advert, const Report& report) = 0;
    // The game took the unit's advert down (a banner closed by its bridge call); nothing
    // is reported for it any more.
    virtual void Dismiss(const std::string& unit) { (void)unit; }
};

// No window: follows the script, reporting after its real-time delay.
class HeadlessPresenter : public AdPresenter {
public:
    void Present(const AdPresentation& advert, const Report& report) override;
};

} // namespace zv::sim
