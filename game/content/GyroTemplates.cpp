// Gyro templates (one per variant) and the floating name label.
#include <memory>

#include "engine/core/Scene.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldLabel.h"
#include "engine/resources/Resources.h"
#include "game/battle/Gyro.h"
#include "game/battle/GyroBuild.h"
#include "game/battle/GyroCanvas.h"
#include "game/content/GameContent.h"
#include "game/content/GyroModels.h"
#include "game/content/SceneSettings.h"

namespace {

// Root: Gyro, body, collider, tag "gyro"; first child: the spinning model (lights below it).
eng::GameObject* BuildGyro(eng::Scene& scene, const std::string& id, const GyroVisual& look) {
    // The same visualScale goes into the build figures here and onto the model child below, so the
    // physical body and the drawn one come from one setting. Change both uses together.
    const SceneSettings::GyroBody& look0 = SceneSettings::Gyro();
    const GyroBuild body = GyroBuild::Of(GyroBuild::RowOf(id), look.radius, look.height, look0.visualScale);
    eng::GameObject* root = scene.CreateObject(id);
    root->tag = "gyro";

    // The scale sits on this child and not on the root, so it does not multiply the collider that
    // AddGyroBody puts on the root.
    eng::GameObject* model = scene.CreateObject("Mesh", &root->transform());
    model->transform().SetLocalScale(glm::vec3(look0.visualScale));
    model->AddComponent<eng::MeshRenderer>(look.body, look.bodyMaterial);
    if (look.glow) {
        // Hanging the glow under the model lets it inherit the model's scale and turn, so the two
        // meshes stay aligned.
        eng::GameObject* glow = scene.CreateObject("Glow", &model->transform());
        glow->AddComponent<eng::MeshRenderer>(look.glow, look.glowMaterial);
    }

    GameContent::AddGyroBody(*root, body);
    root->AddComponent<Gyro>()->build = body;
    return root;
}

}  // namespace

// Turns the figures of a GyroBuild into physics components on the given root, which should have no
// body or collider yet because both are added here.
void GameContent::AddGyroBody(eng::GameObject& root, const GyroBuild& body) {
    auto* rb = root.AddComponent<eng::Rigidbody>();
    rb->SetMass(body.mass);
    rb->SetDrag(body.drag);
    rb->SetAngularDrag(body.angularDrag);
    // The body starts with position and rotation frozen, so physics does not move it until other
    // code loosens the constraints.
    rb->SetConstraints(eng::RigidbodyConstraints::FreezeAll);
    auto* col = root.AddComponent<eng::CylinderCollider>();
    col->SetRadius(body.radius);
    col->SetHeight(body.height);
    // Half the height puts the cylinder's underside at the root's origin: a height of 1.2 gives a
    // centre at 0.6 and a span from 0 to 1.2.
    col->SetCenter({0.0f, body.height * 0.5f, 0.0f});
    col->SetMaterial({body.friction, body.bounciness, 0.0f});
}

// Pads with leading zeros to three digits: 7 becomes "007" and 51 becomes "051". Longer numbers
// are kept whole, and n should not be negative.
std::string GameContent::Id3(int n) {
    std::string s = std::to_string(n);
    while (s.size() < 3) s.insert(s.begin(), '0');
    return s;
}

std::vector<std::string> GameContent::GyroVariantIds() {
    std::vector<std::string> ids;
    for (int k = 1; k <= GyroModels::kFamilies; ++k) {
        // Each family owns three numbers but only the first (Kilo) and third (Giga) are listed: k
        // = 1 gives GD001 and GD003, k = 17 gives GD049 and GD051.
        ids.push_back("GD" + Id3(3 * k - 2));
        ids.push_back("GD" + Id3(3 * k));
    }
    return ids;
}

void GameContent::RegisterGyros(eng::Resources& r) {
    for (const std::string& id : GyroVariantIds()) {
        // The model is built on first use and shared by every instance.
        auto cache = std::make_shared<GyroVisual>();
        int family = GyroModels::FamilyOfVariant(id);
        bool giga = GyroModels::IsGiga(id);
        r.Register("Prefabs/Gyro/" + id, [id, cache, family, giga](eng::Scene& scene) {
            // An empty body pointer means "not built yet". The captured shared_ptr keeps the cache
            // alive for as long as the factory exists.
            if (!cache->body) *cache = GyroModels::Build(family, giga);
            return BuildGyro(scene, id, *cache);
        });
    }
}

void GameContent::RegisterGameplay(eng::Resources& r) {
    // The label hangs above the gyro; GyroCanvas tilts the root toward the match camera, and the
    // label's offset along the tilted up axis lifts it over the gyro on screen.
    r.Register("Prefabs/Gameplay/GyroCanvas", [](eng::Scene& scene) {
        eng::GameObject* root = scene.CreateObject("GyroCanvas");
        eng::GameObject* labelObj = scene.CreateObject("labelPlayerName", &root->transform());
        labelObj->transform().SetLocalPosition({0.0f, 1.9f, 0.0f});
        auto* label = labelObj->AddComponent<eng::WorldLabel>();
        label->text = "Gyro";
        label->size = 1.05f;
        label->pixelHeight = 56;
        label->outline = true;
        // Without a depth test the name is drawn even when scenery or a gyro stands in front of
        // it.
        label->depthTest = false;
        auto* canvas = root->AddComponent<GyroCanvas>();
        canvas->labelPlayerName = label;
        return root;
    });
}
