// A high layer standing on the low one, as it may.
#pragma once
#include "low/low.h"
