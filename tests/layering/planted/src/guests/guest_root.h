// Fine: GameRoot is the one allowed way up.
#pragma once
#include "core/game_root.h"
