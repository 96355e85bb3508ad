// Old spelling: window events belong to the input layer.
#pragma once

#include "engine/input/WindowEvent.h"
