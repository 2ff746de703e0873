/*
 * Ties the dialog and result screen paths to the functions that build them in code, passing the
 * functions themselves so that registering builds nothing, and forms the store page address from
 * the current service settings.
 */
#include "engine/resources/Resources.h"
#include "game/content/ui/ResultTemplates.h"
#include "game/services/ServiceSettings.h"

void RegisterDialogScreens(eng::Resources& resources) {
    resources.Register("Prefabs/UI/Result", ResultTemplates::BuildResult);
    resources.Register("Prefabs/UI/Settings", ResultTemplates::BuildSettings);
    resources.Register("Prefabs/UI/Leave", ResultTemplates::BuildLeave);
    resources.Register("Prefabs/UI/Pause", ResultTemplates::BuildPause);
    resources.Register("Prefabs/UI/RateUs", ResultTemplates::BuildRateUs);
}

std::string ResultTemplates::StorePageUrl() {
    return "https://play.google.com/store/apps/details?id=" + ServiceSettings::Current().packageApp;
}
