#include "engine/core/Log.h"

int main() {
    zv::Log::Info("Zervane");
    return 0;
}
