/*
 * Shows the renderer's features in one scene whose meshes, textures and overlay pictures are made
 * in code. RunDemo opens the window, lets BuildDemoScene fill the engine's scene, and then either
 * renders a set number of frames to a PNG or runs the window until it stops. Movement comes from
 * components: DemoSpin turns and carries the tops in Update, and FollowLabel and DemoOverlay work
 * in LateUpdate, placing labels and queueing the overlay's quads. The window is opened before the
 * scene is built, since the scene sets fog and ambient light through Renderer::Get() and skips
 * them when it is null.
 */
#include "demo_scene.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/constants.hpp>

#include "engine/app/WindowApp.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/TextRaster.h"
#include "engine/render/WorldLabel.h"

using namespace eng;

namespace {

// ---- Pictures for the overlay

// A rounded rectangle with a vertical gradient and smooth edges, drawn at its final pixel size.
ImagePtr RoundedRect(int w, int h, float radius, glm::vec4 top, glm::vec4 bottom) {
    // Colour channels must lie in 0 to 1, as they are multiplied by 255 and cast to a byte without
    // clamping.
    auto img = std::make_shared<Image>(w, h);
    for (int y = 0; y < h; ++y) {
        // Dividing by h - 1 gives the last row exactly the bottom colour; a picture one row high
        // would divide by zero, so it takes the top colour.
        glm::vec4 c = glm::mix(top, bottom, h > 1 ? static_cast<float>(y) / (h - 1) : 0.0f);
        for (int x = 0; x < w; ++x) {
            // Distance outside the rounded shape, for one pixel of anti-aliasing.
            float px = x + 0.5f, py = y + 0.5f;
            // qx and qy measure how far the pixel centre lies beyond an inner box that is smaller
            // than the picture by the radius on each side. For 300 x 84 with radius 30 the inner
            // half sizes are 120 and 12. The corner pixel gets 29.5 in both, so d is about 11.7
            // and it is clear; the pixel halfway down the left edge gets 29.5 and 0, so d is -0.5
            // and it is solid. At a radius of half the height, as in the 400 x 30 bars, the ends
            // become half circles.
            float qx = std::max(std::fabs(px - w * 0.5f) - (w * 0.5f - radius), 0.0f);
            float qy = std::max(std::fabs(py - h * 0.5f) - (h * 0.5f - radius), 0.0f);
            float d = std::sqrt(qx * qx + qy * qy) - radius;
            // Only alpha falls off at the edge. The colour bytes keep their full value, so the
            // picture has straight, not premultiplied, alpha.
            float a = std::clamp(0.5f - d, 0.0f, 1.0f) * c.a;
            uint8_t* p = img->At(x, y);
            p[0] = static_cast<uint8_t>(c.r * 255);
            p[1] = static_cast<uint8_t>(c.g * 255);
            p[2] = static_cast<uint8_t>(c.b * 255);
            p[3] = static_cast<uint8_t>(a * 255);
        }
    }
    return img;
}

ImagePtr Circle(int size, float thickness) {  // a ring when thickness > 0, else a filled disc
    auto img = std::make_shared<Image>(size, size);
    // One pixel short of the picture's edge, which leaves room for the soft border. A size of 72
    // gives r = 35, and the alpha reaches zero at 35.5, inside the half width of 36.
    float r = size * 0.5f - 1.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f);
            float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            // Cuts the hole with a second soft edge. For size 72 and thickness 8 the hole's edge
            // is at 27, so the ring is solid from 27.5 to 34.5 pixels from the centre.
            if (thickness > 0) a *= std::clamp(d - (r - thickness) + 0.5f, 0.0f, 1.0f);
            uint8_t* p = img->At(x, y);
            // White, so the colour of the quad decides the tint; the overlay draws the same ring
            // once faint and once yellow.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 255);
        }
    return img;
}

DrawQuad2D Quad(glm::vec2 min, glm::vec2 max, glm::vec4 color, ImagePtr image = nullptr) {
    DrawQuad2D q;
    q.min = min;
    q.max = max;
    q.color = color;
    q.image = std::move(image);
    return q;
}

// A text image placed with its centre at `c`, at one image pixel per screen pixel.
DrawQuad2D TextAt(const ImagePtr& text, glm::vec2 c, glm::vec4 color) {
    // A null text gives a quad of no size. With a real size and no image it would show as a plain
    // coloured box, the way the gem is drawn.
    glm::vec2 half = text ? glm::vec2(text->width, text->height) * 0.5f : glm::vec2(0.0f);
    return Quad(c - half, c + half, color, text);
}

// ---- Scene behaviour

// Spins a top about its axis with a slow wobble, and carries it around a circle.
class DemoSpin : public Component {
public:
    float spinDegreesPerSecond = 900.0f;
    // The speed and phase are in radians, unlike the spin and tilt in degrees, because they go
    // straight into cos and sin. A radius of 0 turns the orbit off.
    float orbitRadius = 0.0f, orbitSpeed = 0.0f, orbitPhase = 0.0f;
    float tiltDegrees = 6.0f;
    glm::vec3 center{0.0f};

    void Update() override {
        // The spin is summed frame by frame, so a new speed carries on from the current angle. The
        // orbit and the wobble are worked out from the total time and hold no state.
        angle_ += spinDegreesPerSecond * Time::deltaTime();
        float t = static_cast<float>(Time::time());
        float a = orbitPhase + orbitSpeed * t;
        // Without an orbit the position is left alone, so a top's body stays where its parent puts
        // it.
        if (orbitRadius > 0)
            transform().SetPosition(center + glm::vec3(std::cos(a), 0, std::sin(a)) * orbitRadius);
        // The two tilt axes swing at different rates, so the lean wanders instead of rocking along
        // one line.
        glm::quat wobble = EulerDegrees({tiltDegrees * std::sin(t * 2.1f), 0, tiltDegrees * std::cos(t * 1.7f)});
        // The right-hand rotation applies first: the top spins about its own axis and the spun top
        // is then tilted. Swapped, the lean would be carried round with the spin.
        transform().SetRotation(wobble * EulerDegrees({0, angle_, 0}));
    }

private:
    float angle_ = 0.0f;
};

// Keeps a label above a moving object, turned like the camera.
class FollowLabel : public Component {
public:
    // Not owned and tested only for null, so the target must outlive the label or be cleared
    // first.
    Transform* target = nullptr;
    float height = 1.9f;
    // Placed in LateUpdate so that it reads the target's position after DemoSpin has moved it in
    // Update; otherwise the label could trail a frame behind.
    void LateUpdate() override {
        if (target) transform().SetPosition(target->position() + glm::vec3(0, height, 0));
        if (Camera* cam = Camera::main()) transform().SetRotation(cam->transform().rotation());
    }
};

// Fills the renderer's overlay every frame: title panel, XP bar, timer, button.
class DemoOverlay : public Component {
public:
    // Text and shapes are rasterised once here and kept, so LateUpdate only queues quads that
    // refer to them.
    void Start() override {
        title_ = TextRaster::Render("GYRO ARENA", 58, true);
        subtitle_ = TextRaster::Render("SEASON 7  -  8 GYROS LEFT", 22, false);
        xpText_ = TextRaster::Render("XP 620 / 1000", 20, true);
        play_ = TextRaster::Render("PLAY", 44, false);
        coins_ = TextRaster::Render("1,250", 24, true);
        gems_ = TextRaster::Render("36", 24, true);
        count_ = TextRaster::Render("7", 30, true);
        // The picture sizes match the boxes they fill in the 540 x 960 layout: this one covers
        // (20, 22) to (520, 160). Changing a box means changing its picture too, or the corners
        // are stretched.
        panel_ = RoundedRect(500, 138, 26, {0.10f, 0.16f, 0.32f, 0.86f}, {0.05f, 0.09f, 0.20f, 0.86f});
        barBack_ = RoundedRect(400, 30, 15, {0.04f, 0.06f, 0.14f, 0.9f}, {0.08f, 0.10f, 0.20f, 0.9f});
        barFill_ = RoundedRect(400, 30, 15, {1.0f, 0.86f, 0.30f, 1}, {0.98f, 0.55f, 0.10f, 1});
        button_ = RoundedRect(300, 84, 30, {1.0f, 0.62f, 0.18f, 1}, {0.92f, 0.36f, 0.08f, 1});
        shadow_ = RoundedRect(300, 84, 30, {0, 0, 0, 0.35f}, {0, 0, 0, 0.35f});
        ring_ = Circle(72, 8);
        dot_ = Circle(28, 0);
    }

    void LateUpdate() override {
        Renderer* r = Renderer::Get();
        if (!r) return;
        DrawList2D& dl = r->overlay();
        const float W = static_cast<float>(r->screenWidth()), H = static_cast<float>(r->screenHeight());
        // The smaller ratio keeps the whole layout on screen. A 1920 x 1080 window gives min(3.56,
        // 1.125) = 1.125, so the layout is 607.5 wide and starts at x = 656.25. It is centred
        // across but held to the top, so spare height stays at the bottom.
        const float s = std::min(W / 540.0f, H / 960.0f);  // laid out for 540 x 960
        const glm::vec2 o((W - 540.0f * s) * 0.5f, 0.0f);
        auto P = [&](float x, float y) { return o + glm::vec2(x, y) * s; };
        float t = static_cast<float>(Time::time());

        // The order of the pushes is the layering: a panel goes in before the text and rings that
        // lie on it.
        dl.quads.push_back(Quad(P(20, 22), P(520, 160), glm::vec4(1), panel_));
        dl.quads.push_back(TextAt(title_, P(250, 72), {1, 1, 1, 1}));
        dl.quads.push_back(TextAt(subtitle_, P(250, 124), {0.70f, 0.82f, 1.0f, 1}));
        // Round timer: a ring drawn faint, and over it the same ring cut by a radial fill.
        DrawQuad2D back = Quad(P(434, 55), P(506, 127), {1, 1, 1, 0.18f}, ring_);
        DrawQuad2D timer = Quad(P(434, 55), P(506, 127), {1.0f, 0.80f, 0.25f, 1}, ring_);
        timer.fill = FillMethod::Radial360;
        // Drains from 0.72 to 0.67 over each second and then jumps back, so the timer looks alive
        // without running out.
        timer.fillAmount = 0.72f - 0.05f * std::fmod(t, 1.0f);
        dl.quads.push_back(back);
        dl.quads.push_back(timer);
        dl.quads.push_back(TextAt(count_, P(470, 91), {1, 1, 1, 1}));

        // XP bar with a horizontal fill.
        dl.quads.push_back(Quad(P(70, 180), P(470, 210), {1, 1, 1, 1}, barBack_));
        DrawQuad2D fill = Quad(P(70, 180), P(470, 210), {1, 1, 1, 1}, barFill_);
        fill.fill = FillMethod::Horizontal;
        // Matches the "XP 620 / 1000" caption made in Start; the two are separate constants.
        fill.fillAmount = 0.62f;
        dl.quads.push_back(fill);
        dl.quads.push_back(TextAt(xpText_, P(270, 195), {1, 1, 1, 1}));

        // Currencies: a coin and a gem (a turned square), clipped to their strip.
        dl.quads.push_back(Quad(P(30, 230), P(58, 258), {1.0f, 0.80f, 0.20f, 1}, dot_));
        dl.quads.push_back(TextAt(coins_, P(105, 244), {1, 0.95f, 0.8f, 1}));
        DrawQuad2D gem = Quad(P(440, 233), P(462, 255), {0.35f, 0.95f, 1.0f, 1});
        gem.rotationDegrees = 45.0f;
        dl.quads.push_back(gem);
        dl.quads.push_back(TextAt(gems_, P(490, 244), {0.85f, 1, 1, 1}));

        // The button: a soft shadow below, then the face and its caption.
        float press = 0.5f + 0.5f * std::sin(t * 3.0f);
        dl.quads.push_back(Quad(P(120, 838), P(420, 922), {1, 1, 1, 1}, shadow_));
        // press runs from 0 to 1 and back about every 2.1 seconds. y grows downwards, so the face
        // and caption rise by up to 4 layout units while the shadow stays, and the offset between
        // them goes from 8 to 12. The lift is scaled by s here because it is added after P.
        glm::vec2 lift(0, -4 * press * s);
        dl.quads.push_back(Quad(P(120, 830) + lift, P(420, 914) + lift, {1, 1, 1, 1}, button_));
        dl.quads.push_back(TextAt(play_, P(270, 872) + lift, {1, 1, 1, 1}));
    }

private:
    ImagePtr title_, subtitle_, xpText_, play_, coins_, gems_, count_;
    ImagePtr panel_, barBack_, barFill_, button_, shadow_, ring_, dot_;
};

// ---- The scene

MaterialPtr Metal(glm::vec3 color, float specular = 0.9f, float shine = 48.0f, ImagePtr texture = nullptr) {
    auto m = Material::Make(glm::vec4(color, 1.0f));
    m->specular = specular;
    m->shininess = shine;
    m->texture = std::move(texture);
    m->rimLight = 0.9f;
    return m;
}

// Wedges around the axis (u of a lathe runs around it): the pinwheel of a top.
ImagePtr Wedges(int wedges) {
    auto img = std::make_shared<Image>(256, 16);
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) {
            // u counts wedges, and its fraction is the place within one. The wedge count must be
            // whole so that the pattern meets itself where the texture wraps round the top.
            float u = (x + 0.5f) / img->width * wedges;
            // The distance from the wedge's middle runs from 0 to 0.5. k is 0 up to about 0.18 and
            // 1 from about 0.26, so the middle stays at 255, the borders drop to 160, and a short
            // ramp between them avoids jagged edges.
            float k = std::clamp((std::fabs(std::fmod(u, 1.0f) - 0.5f) - 0.22f) * 12.0f + 0.5f, 0.0f, 1.0f);
            uint8_t v = static_cast<uint8_t>(255 - 95 * k);
            uint8_t* p = img->At(x, y);
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    return img;
}

MeshPtr TopBody() {
    // Points are (radius, height) from the tip upwards. Starting and ending at radius 0 closes the
    // body at both ends, and the tip at height 0 lets a top stand at y = 0. The widest point, 0.80
    // at height 0.60, is where TopRing sits.
    return Mesh::Lathe({{0.0f, 0.0f},  {0.05f, 0.015f}, {0.10f, 0.09f}, {0.50f, 0.40f}, {0.74f, 0.52f},
                        {0.80f, 0.60f}, {0.76f, 0.68f}, {0.48f, 0.76f}, {0.30f, 0.84f}, {0.12f, 0.88f},
                        {0.11f, 1.22f}, {0.15f, 1.26f}, {0.13f, 1.31f}, {0.0f, 1.33f}},
                       48);
}

MeshPtr TopRing() {  // a rounded ring around the rim: a small circle turned about the axis
    std::vector<glm::vec2> loop;
    // Seventeen points for sixteen segments: the last one repeats the first and closes the loop.
    for (int i = 0; i <= 16; ++i) {
        float a = glm::two_pi<float>() * i / 16.0f;
        // The ring spans radii 0.785 to 0.935, so its inner side sinks slightly into the body's
        // 0.80 edge and leaves no gap.
        loop.push_back({0.86f + 0.075f * std::cos(a), 0.60f + 0.075f * std::sin(a)});
    }
    // Counter-clockwise in (radius, height), so the surface faces away from the little circle's centre.
    return Mesh::Lathe(loop, 48);
}

// Builds a small tree: the root holds position and scale, the body under it spins, and the ring
// hangs on the body. Returns the root's transform, so moving it carries the whole top.
Transform* MakeTop(Scene& scene, const std::string& name, glm::vec3 color, glm::vec3 ringColor, glm::vec3 pos,
                   float scale) {
    // Built on the first call and shared by the later tops. Only the metal materials are made per
    // top, since their colours differ; a change to a shared mesh or material shows on all of them.
    static MeshPtr body = TopBody(), ring = TopRing(), shadowDisc = Mesh::Disc(1.0f, 32);
    static ImagePtr wedges = Wedges(6);
    static auto shadowMat = [] {
        auto m = Material::Make({0, 0, 0, 0.5f});
        m->transparent = true;
        m->unlit = true;
        m->texture = MakeSoftDotTexture(64);
        return m;
    }();
    GameObject* root = scene.CreateObject(name);
    root->transform().SetPosition(pos);
    root->transform().SetLocalScale(glm::vec3(scale));
    GameObject* spinner = scene.CreateObject(name + "/body", &root->transform());
    spinner->AddComponent<MeshRenderer>(body, Metal(color, 0.9f, 48.0f, wedges));
    GameObject* rim = scene.CreateObject(name + "/ring", &spinner->transform());
    rim->AddComponent<MeshRenderer>(ring, Metal(ringColor, 1.2f, 80.0f));
    // A child of the root rather than of the spinner, so the shadow neither turns nor wobbles with
    // the body.
    GameObject* shadow = scene.CreateObject(name + "/shadow", &root->transform());
    shadow->transform().SetLocalPosition({-0.22f, 0.02f, -0.32f});  // cast away from the sun
    shadow->transform().SetLocalScale(glm::vec3(1.1f));
    shadow->AddComponent<MeshRenderer>(shadowDisc, shadowMat);
    auto* spin = spinner->AddComponent<DemoSpin>();
    // Bigger tops spin a little faster: 920 degrees per second at scale 1 and 890 at 0.85.
    spin->spinDegreesPerSecond = 720.0f + 200.0f * scale;
    return &root->transform();
}

void AddLabel(Scene& scene, Transform* target, const std::string& text, glm::vec4 color, float height) {
    // Created apart from the target instead of as its child, so it does not take on the top's
    // scale; FollowLabel does the moving.
    GameObject* go = scene.CreateObject(text + " label");
    auto* label = go->AddComponent<WorldLabel>();
    label->text = text;
    label->color = color;
    label->size = 0.42f;
    auto* follow = go->AddComponent<FollowLabel>();
    follow->target = target;
    follow->height = height;
}

void BuildDemoScene(Engine& engine) {
    Scene& scene = engine.scene();
    const glm::vec4 sky(0.56f, 0.80f, 0.92f, 1.0f);

    GameObject* camGo = scene.CreateObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform().SetPosition({0.0f, 6.2f, 9.6f});
    // Stands on the +z side and is turned 180 degrees to look back at the arena. From 6.2 up, a
    // pitch of 31 degrees meets the floor about 10.3 units ahead, near z = -0.7.
    camGo->transform().SetEulerAngles({31.0f, 180.0f, 0.0f});
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 52.0f;
    cam->backgroundColor = sky;

    GameObject* sun = scene.CreateObject("Sun");
    sun->transform().SetEulerAngles({52.0f, 145.0f, 0.0f});
    auto* light = sun->AddComponent<Light>();
    light->color = {1.0f, 0.95f, 0.86f, 1.0f};
    light->intensity = 1.05f;

    if (Renderer* r = Renderer::Get()) {
        RenderSettings& rs = r->settings();
        rs.fog = true;
        // The same colour as the camera's background, so distant water fades into the sky. The
        // water plane reaches 200 units from the centre, far past fogEnd, which hides its edge.
        rs.fogColor = sky;
        rs.fogStart = 16.0f;
        rs.fogEnd = 60.0f;
        rs.ambientLight = {0.46f, 0.52f, 0.60f, 1.0f};
    }

    // Water to the horizon, with two layers of caustics drifting apart.
    auto water = Material::Make({1, 1, 1, 1}, "water");
    water->texture = MakeWaterTexture(256, {0.05f, 0.33f, 0.50f, 1}, {0.55f, 0.90f, 0.98f, 1}, 3);
    // 36 repeats across 400 units make one tile about 11 units wide.
    water->uvScale = {36, 36};
    water->uvScrollSpeed = {0.010f, 0.006f};
    water->detailStrength = 0.7f;
    water->detailScrollSpeed = {-0.008f, 0.011f};
    water->specular = 0.5f;
    water->shininess = 60.0f;
    scene.CreateObject("Water")->AddComponent<MeshRenderer>(Mesh::Plane(400, 400, 1), water)->sortingOrder = 1;
    // Looked up by the name given in the line above, so the two strings must stay equal. The rim
    // goes down to -1.4, well under this level, so its lower edge stays hidden.
    scene.Find("Water")->transform().SetPosition({0, -0.7f, 0});

    // The arena: a stone rim dropping into the water and a floor of soft rings.
    GameObject* arena = scene.CreateObject("Arena");
    auto rimMat = Material::Make({1, 1, 1, 1}, "stone");
    rimMat->texture = MakeNoiseTexture(128, {0.55f, 0.52f, 0.50f, 1}, {0.78f, 0.75f, 0.70f, 1}, 8, 5);
    // Twelve repeats around the rim and one along its profile; a single copy would be stretched
    // over a circumference of about 39 units.
    rimMat->uvScale = {12, 1};
    rimMat->specular = 0.1f;
    auto rim = Mesh::Lathe({{5.3f, 0.0f}, {5.7f, 0.22f}, {6.2f, 0.24f}, {6.45f, 0.05f}, {6.3f, -1.4f}}, 96);
    scene.CreateObject("Rim", &arena->transform())->AddComponent<MeshRenderer>(rim, rimMat);
    auto floorMat = Material::Make({1, 1, 1, 1}, "floor");
    floorMat->texture = MakeRingsTexture(512, {0.26f, 0.30f, 0.46f, 1}, {0.34f, 0.39f, 0.58f, 1}, 7);
    floorMat->specular = 0.15f;
    GameObject* floor = scene.CreateObject("Floor", &arena->transform());
    // The floor's radius of 5.35 runs slightly under the rim, which starts at 5.3, so no gap shows
    // between them.
    floor->AddComponent<MeshRenderer>(Mesh::Disc(5.35f, 96), floorMat);

    // The death ring: a hot band, a soft glow on the floor around it, embers rising from it.
    auto band = Material::Make({1.0f, 0.38f, 0.10f, 0.92f}, "death ring");
    band->transparent = true;
    band->unlit = true;
    GameObject* ring = scene.CreateObject("DeathRing");
    ring->transform().SetPosition({0, 0.02f, 0});
    // The band, the glow and the embers share the middle radius 4.65: (4.58 + 4.72) / 2, (4.1 +
    // 5.2) / 2 and shapeRadius. Resizing the ring means changing all three.
    ring->AddComponent<MeshRenderer>(Mesh::Ring(4.58f, 4.72f, 0.16f, 128), band);
    auto halo = Material::Make({0.55f, 0.16f, 0.04f, 1.0f}, "death ring glow");
    halo->transparent = true;
    halo->additive = true;
    halo->unlit = true;
    halo->texture = [] {  // brightest in the middle of the band, fading to both sides
        auto img = std::make_shared<Image>(4, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 4; ++x) {
                // k is 1 between the two middle rows and 0 at the first and last. Squaring it
                // makes the glow fall off faster near the band: row 16 has k of about 0.51 and an
                // alpha of 65.
                float k = 1.0f - std::fabs(y / 31.5f - 1.0f);
                uint8_t* p = img->At(x, y);
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(255 * k * k);
            }
        return img;
    }();
    GameObject* glowGo = scene.CreateObject("DeathRingGlow", &ring->transform());
    // Lifted slightly above the ring's own 0.02, so the glow and the floor do not lie in one plane
    // and flicker.
    glowGo->transform().SetLocalPosition({0, 0.005f, 0});
    glowGo->AddComponent<MeshRenderer>(Mesh::Ring(4.1f, 5.2f, 0.0f, 128), halo);
    auto* embers = ring->AddComponent<ParticleSystem>();
    embers->shape = ParticleShape::Circle;
    embers->shapeRadius = 4.65f;
    embers->rateOverTime = 70.0f;
    embers->startLifetime = {0.8f, 1.6f};
    embers->startSpeed = {0.05f, 0.3f};
    embers->startSize = {0.10f, 0.22f};
    embers->startColor = {1.0f, 0.55f, 0.15f, 1.0f};
    embers->startColorAlt = glm::vec4(1.0f, 0.25f, 0.05f, 1.0f);
    // Negative gravity makes the embers drift upwards.
    embers->gravityModifier = -0.06f;
    embers->additive = true;
    embers->endSizeMultiplier = 0.4f;

    // Three tops: the player's in front, two rivals; sparks where two of them clash.
    Transform* player = MakeTop(scene, "Player", {0.90f, 0.12f, 0.18f}, {1.0f, 0.78f, 0.25f}, {-0.6f, 0, 2.3f}, 1.0f);
    Transform* rival = MakeTop(scene, "Rival", {0.12f, 0.42f, 0.95f}, {0.85f, 0.90f, 0.95f}, {0.75f, 0, 1.75f}, 0.9f);
    Transform* far = MakeTop(scene, "Far", {0.20f, 0.78f, 0.35f}, {0.95f, 0.95f, 0.9f}, {0, 0, -2.2f}, 0.85f);
    // This second DemoSpin sits on the root and only moves it, so its spin and tilt are set to
    // zero; the body keeps the one from MakeTop. The shadow and label follow along.
    far->gameObject()->AddComponent<DemoSpin>();  // the far one circles the arena
    auto* orbit = far->gameObject()->GetComponent<DemoSpin>();
    orbit->spinDegreesPerSecond = 0.0f;
    orbit->tiltDegrees = 0.0f;
    // Takes over from the position passed to MakeTop at the first Update. The orbit's centre is
    // about 0.67 from the origin, so the top's axis stays within 3.27 of it, inside the death
    // ring.
    orbit->orbitRadius = 2.6f;
    orbit->orbitSpeed = 0.35f;
    orbit->orbitPhase = -1.7f;
    orbit->center = {0.3f, 0, -0.6f};

    GameObject* clash = scene.CreateObject("Clash");
    // Close to the midpoint of the player and the rival, (0.075, 2.025) in x and z, at the height
    // of the player's rim. Nothing ties it to them, so it has to be moved by hand if they are.
    clash->transform().SetPosition({0.12f, 0.6f, 2.0f});
    auto* sparks = clash->AddComponent<ParticleSystem>();
    sparks->shape = ParticleShape::Sphere;
    sparks->shapeRadius = 0.05f;
    sparks->duration = 0.45f;
    sparks->rateOverTime = 12.0f;
    sparks->bursts = {{0.0f, 28}};
    sparks->startLifetime = {0.25f, 0.6f};
    sparks->startSpeed = {2.5f, 6.0f};
    sparks->startSize = {0.07f, 0.16f};
    sparks->startColor = {1.0f, 0.92f, 0.45f, 1.0f};
    sparks->startColorAlt = glm::vec4(1.0f, 0.55f, 0.15f, 1.0f);
    sparks->gravityModifier = 0.6f;
    sparks->drag = 1.5f;
    sparks->additive = true;
    sparks->endSizeMultiplier = 0.3f;

    // The heights follow the scales: the tops are 1.33, about 1.20 and about 1.13 tall, so each
    // label floats roughly 0.4 above its top.
    AddLabel(scene, player, "YOU", {1.0f, 0.42f, 0.42f, 1}, 1.75f);
    AddLabel(scene, rival, "Rudy_42", {0.55f, 0.78f, 1.0f, 1}, 1.6f);
    AddLabel(scene, far, "Kirana_07", {0.55f, 1.0f, 0.6f, 1}, 1.5f);

    scene.CreateObject("Overlay")->AddComponent<DemoOverlay>();
}

void PrintPacing(const FrameStats& s) {
    std::printf(
        "{\"frames\":%zu,\"target_ms\":%.3f,\"median_ms\":%.3f,\"mean_ms\":%.3f,\"p99_ms\":%.3f,"
        "\"min_ms\":%.3f,\"max_ms\":%.3f,\"jitter_ms\":%.3f,\"work_median_ms\":%.3f,\"work_p99_ms\":%.3f}\n",
        s.intervals, s.targetMs, s.medianMs, s.meanMs, s.p99Ms, s.minMs, s.maxMs, s.jitterMs, s.workMedianMs,
        s.workP99Ms);
}

}  // namespace

// CLI11 keeps references to these fields and writes them while parsing, so o must still exist when
// the app parses.
void AddDemoOptions(CLI::App& app, DemoOptions& o) {
    app.add_option("--screenshot", o.screenshot, "Render the demo scene to this PNG file and exit");
    app.add_option("--frames", o.frames, "Stop after N frames");
    app.add_option("--seconds", o.seconds, "Stop after this many seconds (windowed)");
    app.add_flag("--pacing-report", o.pacingReport, "Print frame interval statistics (JSON) when the window closes");
}

// Returns 0 when done, 1 when the screenshot cannot be written and 2 when no window opens. The
// engine is declared before the window app that refers to it, so it is destroyed after it.
int RunDemo(const DemoOptions& o) {
    Engine engine;
    engine.time().targetFrameRate = 30;
    WindowApp app(engine);
    WindowOptions wo;
    wo.title = "Gyro Arena - renderer demo";
    // A screenshot still needs a window to render with, but it is kept hidden.
    wo.visible = o.screenshot.empty();
    if (!app.Open(wo)) return 2;
    BuildDemoScene(engine);

    if (!o.screenshot.empty()) {
        // Fixed frame time: the picture is the same on every machine.
        for (uint64_t i = 0; i < (o.frames ? o.frames : 45); ++i) {
            app.PumpEvents();
            engine.RunFrame(1.0f / 30.0f);
        }
        bool ok = app.renderer()->Screenshot(o.screenshot);
        if (ok) Log::InfoF("screenshot written: {}", o.screenshot);
        return ok ? 0 : 1;
    }
    app.Run(o.frames, o.seconds);
    if (o.pacingReport) PrintPacing(app.frameStats());
    return 0;
}
