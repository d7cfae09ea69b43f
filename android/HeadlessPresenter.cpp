/*
 * Plays an advert out without showing anything: every event is reported at once, each with the
 * number of seconds at which it is due. A watch time of 30 with a click gives Clicked at 15, then
 * Completed and Closed at 30.
 */
#include "android/AdPresenter.h"

namespace zv::sim {

void HeadlessPresenter::Present(const AdPresentation& advert, const Report& report) {
    // A negative watch time counts as 0, so no event gets a negative time.
    const double watch = advert.WatchSeconds > 0 ? advert.WatchSeconds : 0;
    if (advert.Click && advert.Outcome != AdOutcome::Silent) report(AdEvent::Clicked, watch / 2);
    switch (advert.Outcome) {
    case AdOutcome::Complete:
        report(AdEvent::Completed, watch);
        report(AdEvent::Closed, watch);
        break;
    case AdOutcome::Skip:
        report(AdEvent::Skipped, watch);
        report(AdEvent::Closed, watch);
        break;
    case AdOutcome::CloseEarly:
        report(AdEvent::Closed, watch);
        break;
    case AdOutcome::ShowFail:
    case AdOutcome::Silent:
        break;
    }
}

} // namespace zv::sim
