#pragma once

namespace zv {

// Brings every engine service back to its start-up state: every object and scene first,
// then each registered service, then the clock. Registered scene builders and object
// templates are forgotten too. Tests call it around each case; a shutdown may call it.
void ResetEngine();

// When a reset runs within ResetEngine: lower ranks first, equal ranks in the order they
// registered.
enum class ResetRank { Objects = 0, Services = 10, Clock = 20 };

// A service's part of ResetEngine, declared once at namespace scope in the service's own
// source file, so whatever program links the service resets it:
//   const zv::EngineReset s_Reset{zv::ResetRank::Services, [] { Content::Reset(); }};
struct EngineReset {
    EngineReset(ResetRank rank, void (*reset)());
};

} // namespace zv
