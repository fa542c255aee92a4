#include "engine/core/Log.h"

int main() {
    engine::Log::Info("tablora");
    return 0;
}
