// Old spelling: reflection lives in the scene layer (it builds and calls components).
#pragma once

#include "engine/scene/Reflection.h"
