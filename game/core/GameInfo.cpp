// The game's name and version, shown by the command line and the title bar, and the name its web requests send.
#include "game/core/GameInfo.h"


const char* GameTitle() { return "Gyro Arena"; }

const char* GameUserAgent() { return "GyroArena"; }

