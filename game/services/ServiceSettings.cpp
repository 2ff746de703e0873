/*
 * Keeps one settings object, built from its defaults on first use.
 */
#include "game/services/ServiceSettings.h"

ServiceSettings& ServiceSettings::Current() {
    static ServiceSettings settings;
    return settings;
}
