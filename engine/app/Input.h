#pragma once
// The input state has a target of its own below the interface and the main loop; this
// header stays for code written against the old place.
#include "engine/input/Input.h"
