/*
 * Keeps the sink in a function-local static, built on first use, so that Event, SetSink and
 * HasSink share it.
 */
#include "game/frame/Reporter.h"

namespace {
Reporter::Sink& CurrentSink() {
    static Reporter::Sink sink;
    return sink;
}
} // namespace

void Reporter::Event(std::string_view ev, std::string_view label) {
    if (const Sink& sink = CurrentSink()) sink(ev, label);
}

void Reporter::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

bool Reporter::HasSink() {
    return static_cast<bool>(CurrentSink());
}
