// A low layer that looks up: the include check must refuse it.
#pragma once
#include "high/high.h"
