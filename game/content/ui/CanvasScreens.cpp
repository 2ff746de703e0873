/*
 * Registers the screen builders under their resource paths and sets up the one canvas that the
 * loading screen and the screen manager share. BuildLoadingCanvas may run early, before the text
 * tables exist; BuildScreenCanvas then finds that loading screen and refreshes its texts, or
 * creates canvas and loading screen itself. Either way the manager is given both before its
 * construction ends.
 */
#include "game/content/ui/CanvasScreens.h"

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ui/ResultTemplates.h"
#include "game/content/ui/RowsTemplates.h"
#include "game/core/GameManager.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"

void RegisterScreenTemplates(eng::Resources& resources) {
    resources.Register("Prefabs/UI/Home", ScreenTemplates::BuildHome);
    resources.Register("Prefabs/UI/Matchmaking", ScreenTemplates::BuildMatchmaking);
    resources.Register("Prefabs/UI/Gameplay", ScreenTemplates::BuildGameplay);
    RegisterDialogScreens(resources);
    RegisterProgressionScreens(resources);  // GyroMenu, Rewards, InGameNotification and their rows
}

void BuildLoadingCanvas(eng::Scene& scene) {
    eng::GameObject* canvasObject = scene.CreateObject("Canvas");
    canvasObject->AddComponent<eng::RectTransform>();
    canvasObject->AddComponent<eng::Canvas>();
    UILoading::Create(canvasObject->transform());
}

UIManager* BuildScreenCanvas(GameManager& gm) {
    eng::Scene& scene = gm.gameObject()->scene();
    UILoading* loading = scene.FindObjectOfType<UILoading>(true);
    if (loading)
        loading->ShowTexts();  // the tables are in now
    else
        BuildLoadingCanvas(scene);
    // Searched again because the else branch may only now have created it. The canvas is taken as
    // its parent, so the loading screen must stay a direct child of the canvas.
    loading = scene.FindObjectOfType<UILoading>(true);
    eng::Transform* canvas = loading->transform().parent();

    // The manager links itself into the controller when it wakes, with its settings in place.
    scene.BeginConstruction();
    eng::GameObject* go = scene.CreateObject("UIManager");
    auto* ui = go->AddComponent<UIManager>();
    ui->canvas = canvas;
    ui->loading = loading;
    scene.EndConstruction();
    SaveNotice::Create(*canvas);
    return ui;
}
