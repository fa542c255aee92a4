#include "frame/GameHooks.h"

GameHooks& GameHooks::Get() {
    static GameHooks hooks;
    return hooks;
}
