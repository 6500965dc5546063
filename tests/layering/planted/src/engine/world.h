// Planted: the engine knowing the game.
#pragma once
#include "core/game_root.h"
