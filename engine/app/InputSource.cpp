/*
 * Holds the one process-wide source pointer; installing replaces the previous one, and feeding
 * with none does nothing.
 */
#include "engine/app/InputSource.h"

namespace zv {

namespace {
InputSource* s_Source = nullptr;
} // namespace

void InputSource::Install(InputSource* source) {
    s_Source = source;
}

InputSource* InputSource::Installed() {
    return s_Source;
}

void InputSource::FeedInstalled() {
    if (s_Source) s_Source->Feed();
}

} // namespace zv
