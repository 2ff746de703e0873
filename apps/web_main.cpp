// Gyro Arena in the browser: the game in a 1080x1920 canvas that the page scales to its
// viewport. The data comes from the page's preloaded package at /data, the profile lives in
// /profile, which the page keeps in IndexedDB. No options: the page is the whole interface.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/app/WindowApp.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "game/app/GameSession.h"
#include "game/battle/Gyro.h"
#include "game/core/GameInfo.h"
#include "game/core/GameManager.h"
#include "game/ui/UIGameplayMenu.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIHomePopups.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"

namespace {

std::unique_ptr<eng::WindowApp> app;
std::unique_ptr<GameSession> game;

const char* ScreenName(UIManager::MENU_STATE s) {
    using M = UIManager::MENU_STATE;
    switch (s) {
        case M::NONE: return "none";
        case M::LOADING: return "loading";
        case M::HOME: return "home";
        case M::MATCHMAKING: return "matchmaking";
        case M::GAMEPLAY: return "gameplay";
        case M::RESULT: return "result";
        case M::LEAVE: return "leave";
        case M::GYROMENU: return "shop";
        case M::SETTINGS: return "settings";
        case M::REWARD: return "rewards";
        case M::PAUSE: return "pause";
        case M::RATEUS: return "rateus";
    }
    return "?";
}

// "name":[left,top,right,bottom] in canvas pixels, for a button that is shown now.
void AddButton(std::string& out, const char* name, const eng::UiButton* button) {
    if (!button || !button->gameObject()->activeInHierarchy()) return;
    const eng::UiRect r = button->GetComponent<eng::RectTransform>()->ScreenRect();
    char part[128];
    std::snprintf(part, sizeof part, "%s\"%s\":[%.0f,%.0f,%.0f,%.0f]", out.size() > 1 ? "," : "", name, r.min.x,
                  r.min.y, r.max.x, r.max.y);
    out += part;
}

// The home screen's moments (login claims, level-ups) on screen or waiting to be shown.
int MomentsAtHome(UIManager* ui) {
    const UIHomePopups* popups = ui && ui->uiHome ? ui->uiHome->popups : nullptr;
    if (!popups) return 0;
    return static_cast<int>(popups->pending().size()) + (popups->showing() ? 1 : 0);
}

}  // namespace

// What the page (and its tests) can read of the running game, as one JSON object: the screen,
// whether the home screen is up, the profile's level and coins, the steering input and what the
// player's gyro made of it, how many home moments are up or waiting, and where
// the buttons a player uses on the way through a match are.
extern "C" EMSCRIPTEN_KEEPALIVE const char* gyro_status() {
    static std::string text;
    UIManager* ui = game ? game->ui() : nullptr;
    GameManager* gm = game ? game->gm() : nullptr;
    const bool homeShown = ui && gm && gm->checkFPS && ui->isInitDone() && ui->home && ui->home->activeInHierarchy();
    // The steering input (keys, joystick, gamepad) and what the player's gyro took from it.
    const eng::Input* input = game ? game->engine().Service<eng::Input>() : nullptr;
    const float axisX = input ? input->GetAxis("Horizontal") : 0.0f, axisY = input ? input->GetAxis("Vertical") : 0.0f;
    float steerX = 0.0f, steerY = 0.0f;
    if (gm)
        for (const auto& g : gm->gyroParticipants)
            if (g && g->gyroType == GyroType::Player) {
                steerX = g->moveHorizontal;
                steerY = g->moveVertical;
            }
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "{\"screen\":\"%s\",\"home\":%s,\"gameplay\":%s,\"paused\":%s,\"level\":%d,\"xp\":%d,\"bit\":%d,"
                  "\"crystal\":%d,\"gyros\":%d,\"gyrosLeft\":%d,\"axis\":[%.3f,%.3f],\"steer\":[%.3f,%.3f],"
                  "\"moments\":%d,\"frames\":%llu}",
                  ui ? ScreenName(ui->currentState) : "none", homeShown ? "true" : "false",
                  gm && gm->isGameplay ? "true" : "false", game && game->engine().applicationPaused() ? "true" : "false",
                  gm && gm->userData ? gm->userData->levelPlayer : 0, gm && gm->userData ? gm->userData->currentXpPoint : 0,
                  gm && gm->userData ? gm->userData->bit : 0,
                  gm && gm->userData ? gm->userData->crystal : 0, gm ? gm->totalParticipant : 0, gm ? gm->gyroLeft : 0,
                  axisX, axisY, steerX, steerY, MomentsAtHome(ui),
                  game ? static_cast<unsigned long long>(game->engine().time().frameCount) : 0ULL);
    std::string buttons = "{";
    if (ui && ui->uiHome) AddButton(buttons, "play", ui->uiHome->buttonPlay);
    if (ui && ui->uiHome && ui->uiHome->popups) AddButton(buttons, "momentOk", ui->uiHome->popups->okButton);
    if (ui && ui->uiGameplay) AddButton(buttons, "pause", ui->uiGameplay->pauseButton);
    if (ui && ui->uiResult) {
        AddButton(buttons, "skip", ui->uiResult->skipButton);
        AddButton(buttons, "noThanks", ui->uiResult->noThanksButton);
        AddButton(buttons, "retry", ui->uiResult->retryButton);
    }
    buttons += "}";
    text = buffer;
    text.insert(text.size() - 1, ",\"buttons\":" + buttons);
    return text.c_str();
}

// The frame times measured so far (the engine's own work per frame and the interval between
// frames), as JSON; `reset` starts a new measurement.
extern "C" EMSCRIPTEN_KEEPALIVE const char* gyro_frame_stats(int reset) {
    static std::string text;
    if (!app) return "{}";
    eng::FrameStats s = app->frameStats();
    char buffer[320];
    std::snprintf(buffer, sizeof buffer,
                  "{\"frames\":%zu,\"work_median_ms\":%.3f,\"work_p99_ms\":%.3f,\"median_ms\":%.3f,\"mean_ms\":%.3f,"
                  "\"p99_ms\":%.3f}",
                  s.intervals, s.workMedianMs, s.workP99Ms, s.medianMs, s.meanMs, s.p99Ms);
    text = buffer;
    if (reset) app->pacer().ClearStats();
    return text.c_str();
}

int main() {
    GameSessionOptions s;
    s.dataDir = "/data";
    s.profileDir = std::filesystem::path("/profile");
    s.headless = false;
    s.openWindow = [](eng::Engine& e) {
        app = std::make_unique<eng::WindowApp>(e);
        eng::WindowOptions w;
        w.title = GameTitle();
        w.width = 1080;
        w.height = 1920;
        w.resizable = false;
        return app->Open(w);
    };
    game = std::make_unique<GameSession>(s);
    if (!game->windowOpened()) {
        eng::Log::Error("the game could not open its canvas");
        EM_ASM({
            if (Module["gyroFailed"]) Module["gyroFailed"]("The game could not start its graphics (WebGL 2).");
        });
        return 2;
    }
    app->Run();  // hands the loop to the page's animation frames; does not return
    return 0;
}
