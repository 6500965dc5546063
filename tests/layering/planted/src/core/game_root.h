// Fine: core reaching down.
#pragma once
#include "kitchen/request_bar.h"
#include "guests/guest_root.h"
