// The game's name and version, shown by the command line and the title bar.
#include "game/core/GameInfo.h"


const char* GameTitle() { return "Gyro Arena"; }

