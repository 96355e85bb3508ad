#include "game/core/GlobalScripts.h"
