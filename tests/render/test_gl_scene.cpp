// The 3D pass seen in pixels: background, lighting and culling, handedness,
// fog, particles, labels, render scale, screenshots and mesh icons.
#include <cstdio>
#include <fstream>

#include "RenderFixture.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldLabel.h"

using namespace eng;
using rendertest::GlTest;
using rendertest::Near;
using rendertest::Px;
using rendertest::Quad;
using rendertest::ToBytes;

namespace {

MeshRenderer* AddBox(Scene& scene, glm::vec3 pos, glm::vec3 scale, glm::vec4 color) {
    GameObject* go = scene.CreateObject("Box");
    go->transform().SetPosition(pos);
    go->transform().SetLocalScale(scale);
    auto mat = Material::Make(color);
    mat->specular = 0.0f;
    return go->AddComponent<MeshRenderer>(Mesh::Box({1, 1, 1}), mat);
}

void AddSun(Scene& scene, glm::vec3 euler) {
    GameObject* go = scene.CreateObject("Sun");
    go->transform().SetEulerAngles(euler);
    go->AddComponent<Light>()->intensity = 1.0f;
}

}  // namespace

class SceneTest : public GlTest {};

TEST_F(SceneTest, KnownPixelsOfALitScene) {
    Camera* cam = MakeCamera({0, 0, -10});  // looking along +Z, so +X is the right of the picture
    AddSun(engine.scene(), {0, 0, 0});  // shining along +Z, onto the faces the camera sees
    renderer->settings().ambientLight = {0.1f, 0.1f, 0.1f, 1};
    AddBox(engine.scene(), {0, 0, 0}, {2, 2, 2}, {1, 0, 0, 1});
    AddBox(engine.scene(), {2.2f, 0, 0}, {0.6f, 0.6f, 0.6f}, {0, 0, 1, 1});
    AddBox(engine.scene(), {-2.2f, 0, 0}, {-0.6f, 0.6f, 0.6f}, {0, 1, 0, 1});  // mirrored by its scale

    GameObject* labelGo = engine.scene().CreateObject("Label");
    labelGo->transform().SetPosition({0, 2.0f, 0});
    auto* label = labelGo->AddComponent<WorldLabel>();
    label->text = "Hello";
    label->size = 0.5f;

    GameObject* fx = engine.scene().CreateObject("Particles");
    fx->transform().SetPosition({0, -2.2f, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSpeed = 0.0f;
    ps->startSize = 0.5f;
    ps->startLifetime = 10.0f;
    ps->shapeRadius = 0.3f;
    ps->endColorMultiplier = glm::vec4(1.0f);
    ps->Emit(30);

    renderer->overlay().quads.push_back(Quad({400, 40}, {500, 140}, {0, 1, 0, 1}));

    ImagePtr img = Frame();
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, 540);
    ASSERT_EQ(img->height, 960);

    EXPECT_TRUE(Near(Px(*img, 2, 957), ToBytes(kBackground))) << "corner shows the camera background";
    EXPECT_TRUE(Near(Px(*img, 450, 90), {0, 255, 0, 255}, 1)) << "the overlay quad is drawn over the scene";

    // The face towards the camera and the light: lit red. Culling the wrong
    // faces would show the far face instead, which only the ambient reaches.
    glm::ivec4 centre = Px(*img, 270, 480);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);

    // +X lands on the right, where the camera's own projection says.
    glm::vec3 blue = cam->WorldToScreenPoint({2.2f, 0, 0});
    EXPECT_GT(blue.x, 300.0f);
    glm::ivec4 b = Px(*img, static_cast<int>(blue.x), static_cast<int>(blue.y));
    EXPECT_GT(b.b, 200);
    EXPECT_LT(b.r, 40);
    glm::vec3 mirrored = cam->WorldToScreenPoint({-2.2f, 0, 0});
    glm::ivec4 g = Px(*img, static_cast<int>(mirrored.x), static_cast<int>(mirrored.y));
    EXPECT_GT(g.g, 200) << "a mirroring scale keeps the lit faces in front";

    // Text where the label stands; particles where they were emitted.
    auto changedAround = [&](glm::vec3 world, int halfW, int halfH) {
        glm::vec3 s = cam->WorldToScreenPoint(world);
        int changed = 0;
        for (int y = std::max(0, static_cast<int>(s.y) - halfH); y <= std::min(959, static_cast<int>(s.y) + halfH); ++y)
            for (int x = std::max(0, static_cast<int>(s.x) - halfW); x <= std::min(539, static_cast<int>(s.x) + halfW); ++x)
                if (!Near(Px(*img, x, y), ToBytes(kBackground), 30)) ++changed;
        return changed;
    };
    EXPECT_GT(changedAround({0, 2.0f, 0}, 30, 8), 60);
    EXPECT_GT(changedAround({0, -2.2f, 0}, 15, 15), 60);
    EXPECT_EQ(changedAround({0, 3.0f, 0}, 60, 5), 0) << "nothing above the label";
    EXPECT_EQ(renderer->lastFrame().labels, 1);
    EXPECT_EQ(renderer->lastFrame().particles, 30);
}

TEST_F(SceneTest, NameLabelsReadUnmirroredFromTheMatchCamera) {
    // The match camera hangs behind and above, looking back along -Z. A label
    // either takes the camera's rotation, or (as the gyros' name labels do) a
    // fixed (-45, 0, 0) with its X scale flipped; both must read left to right.
    Camera* cam = MakeCamera({0, 35, 30}, {50, 180, 0});
    GameObject* go = engine.scene().CreateObject("Label");
    auto* label = go->AddComponent<WorldLabel>();
    label->text = "L";
    label->size = 6.0f;
    label->outline = false;
    struct Case { const char* name; glm::quat rotation; glm::vec3 scale; };
    const Case cases[] = {{"camera rotation", cam->transform().rotation(), {1, 1, 1}},
                          {"name label", EulerDegrees({-45, 0, 0}), {-1, 1, 1}}};
    for (const Case& c : cases) {
        go->transform().SetRotation(c.rotation);
        go->transform().SetLocalScale(c.scale);
        ImagePtr img = Frame();
        ASSERT_TRUE(img);
        // "L": most ink sits on the left of its box, and at the bottom.
        int minX = 540, maxX = -1, minY = 960, maxY = -1;
        double sumX = 0, sumY = 0, n = 0;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x)
                if (Px(*img, x, y).r > 200) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                    sumX += x, sumY += y, ++n;
                }
        ASSERT_GT(n, 50) << c.name;
        EXPECT_LT(sumX / n, (minX + maxX) / 2.0) << c.name << ": mirrored";
        EXPECT_GT(sumY / n, (minY + maxY) / 2.0) << c.name << ": upside down";
    }
}

TEST_F(SceneTest, FogTakesFarSurfacesToTheFogColour) {
    MakeCamera();
    AddSun(engine.scene(), {0, 0, 0});
    AddBox(engine.scene(), {0, 0, 40}, {10, 10, 1}, {1, 0, 0, 1});
    RenderSettings& rs = renderer->settings();
    rs.fogColor = {1, 0, 1, 1};
    rs.fogStart = 5.0f;
    rs.fogEnd = 20.0f;
    struct Case { bool fog; FogMode mode; glm::ivec4 expected; };
    for (const Case& c : {Case{false, FogMode::Linear, {255, 0, 0, 255}}, Case{true, FogMode::Linear, {255, 0, 255, 255}},
                          Case{true, FogMode::ExponentialSquared, {255, 0, 255, 255}}}) {
        rs.fog = c.fog;
        rs.fogMode = c.mode;
        rs.fogDensity = 0.2f;
        ImagePtr img = Frame();
        ASSERT_TRUE(img);
        EXPECT_TRUE(Near(Px(*img, 270, 480), c.expected, 8)) << "fog " << c.fog << " mode " << static_cast<int>(c.mode);
    }
}

TEST_F(SceneTest, HalfRenderScaleStillGivesAFullSizeFrameWithASharpOverlay) {
    MakeCamera();
    AddSun(engine.scene(), {0, 0, 0});
    AddBox(engine.scene(), {0, 0, 0}, {2, 2, 2}, {1, 0, 0, 1});
    renderer->SetRenderScale(0.5f);
    EXPECT_EQ(renderer->renderWidth(), 270);
    EXPECT_EQ(renderer->renderHeight(), 480);
    renderer->overlay().quads.push_back(Quad({101, 101}, {151, 151}, {0, 1, 0, 1}));
    ImagePtr img = Frame();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 540);
    EXPECT_EQ(img->height, 960);
    EXPECT_TRUE(Near(Px(*img, 3, 3), ToBytes(kBackground)));
    EXPECT_GT(Px(*img, 270, 480).r, 200);
    EXPECT_TRUE(Near(Px(*img, 101, 101), {0, 255, 0, 255}, 1)) << "the overlay keeps full resolution";
    EXPECT_TRUE(Near(Px(*img, 100, 100), ToBytes(kBackground)));

    renderer->SetRenderScale(0.0f);
    EXPECT_FLOAT_EQ(renderer->renderScale(), 0.25f) << "clamped";

    // Pinned for a measurement, the scale ignores what the game asks until released.
    renderer->PinRenderScale(1.0f);
    renderer->SetRenderScale(0.5f);
    EXPECT_FLOAT_EQ(renderer->renderScale(), 1.0f);
    renderer->PinRenderScale(-1.0f);
    renderer->SetRenderScale(0.5f);
    EXPECT_FLOAT_EQ(renderer->renderScale(), 0.5f);
}

TEST_F(SceneTest, OverlayImagesShowAtTheirOwnSizeAndSmaller) {
    // An image first drawn 1:1 (kept without a mip chain), then also drawn at a quarter of its size.
    auto image = std::make_shared<Image>(64, 64);
    for (size_t i = 0; i < image->pixels.size(); i += 4) {
        image->pixels[i] = 40;
        image->pixels[i + 1] = 200;
        image->pixels[i + 2] = 90;
        image->pixels[i + 3] = 255;
    }
    const DrawQuad2D full = Quad({100, 100}, {164, 164}, image);
    renderer->overlay().quads.push_back(full);
    ImagePtr img = Frame();
    ASSERT_TRUE(img);
    EXPECT_TRUE(Near(Px(*img, 132, 132), {40, 200, 90, 255}, 2));
    renderer->overlay().quads.push_back(full);
    renderer->overlay().quads.push_back(Quad({300, 300}, {316, 316}, image));
    img = Frame();
    ASSERT_TRUE(img);
    EXPECT_TRUE(Near(Px(*img, 132, 132), {40, 200, 90, 255}, 2));
    EXPECT_TRUE(Near(Px(*img, 308, 308), {40, 200, 90, 255}, 2));
}

TEST_F(SceneTest, AnImageDrawnMuchSmallerShowsTheAverageOfItsTexels) {
    // Stripes two texels white, one black: about 170 grey on average. Sampled without a mip
    // chain the small quad shows single stripes (127 or 255) instead.
    for (glm::ivec2 size : {glm::ivec2(64, 64), glm::ivec2(60, 44)}) {
        SCOPED_TRACE(size.x);
        auto image = std::make_shared<Image>(size.x, size.y);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                uint8_t* p = image->At(x, y);
                p[0] = p[1] = p[2] = x % 3 == 2 ? 0 : 255;
                p[3] = 255;
            }
        renderer->overlay().quads.push_back(Quad({300, 300}, {308, 308}, image));
        ImagePtr img = Frame();
        ASSERT_TRUE(img);
        for (int y = 301; y < 307; ++y)
            for (int x = 301; x < 307; ++x) EXPECT_NEAR(Px(*img, x, y)[0], 170, 25) << x << "," << y;
    }
}

TEST_F(SceneTest, ADeferredImageIsPaintedOnceWhenFirstDrawn) {
    int painted = 0;
    ImagePtr image = Image::Deferred(8, 8, [&painted](Image& img) {
        ++painted;
        for (size_t i = 0; i < img.pixels.size(); i += 4) {
            img.pixels[i] = 220;
            img.pixels[i + 3] = 255;
        }
    });
    EXPECT_TRUE(image->pixels.empty());
    Frame();  // not drawn: not painted
    EXPECT_EQ(painted, 0);
    const DrawQuad2D q = Quad({200, 200}, {232, 232}, image);
    for (int frame = 0; frame < 2; ++frame) {
        renderer->overlay().quads.push_back(q);
        ImagePtr img = Frame();
        ASSERT_TRUE(img);
        EXPECT_TRUE(Near(Px(*img, 216, 216), {220, 0, 0, 255}, 2));
    }
    EXPECT_EQ(painted, 1);
    EXPECT_TRUE(image->pixels.empty()) << "its texture holds the pixels";

    // Once its texture has gone unused and been freed, drawing it again paints it anew.
    const size_t textures = renderer->lastFrame().textures;
    for (int i = 0; i < 1000 && renderer->lastFrame().textures >= textures; ++i) Frame();
    ASSERT_LT(renderer->lastFrame().textures, textures);
    renderer->overlay().quads.push_back(q);
    ImagePtr img = Frame();
    ASSERT_TRUE(img);
    EXPECT_TRUE(Near(Px(*img, 216, 216), {220, 0, 0, 255}, 2));
    EXPECT_EQ(painted, 2);

    // First drawn in one frame at its size and smaller (a glow and a disc of one circle): one
    // upload with the mip chain, the picture painted once.
    painted = 0;
    ImagePtr shared = Image::Deferred(32, 32, [&painted](Image& img) {
        ++painted;
        for (size_t i = 0; i < img.pixels.size(); i += 4) {
            img.pixels[i + 1] = 200;
            img.pixels[i + 3] = 255;
        }
    });
    renderer->overlay().quads.push_back(Quad({300, 300}, {364, 364}, shared));
    renderer->overlay().quads.push_back(Quad({400, 400}, {408, 408}, shared));
    img = Frame();
    ASSERT_TRUE(img);
    EXPECT_TRUE(Near(Px(*img, 332, 332), {0, 200, 0, 255}, 2));
    EXPECT_TRUE(Near(Px(*img, 404, 404), {0, 200, 0, 255}, 2));
    EXPECT_EQ(painted, 1);
}

TEST_F(SceneTest, ScreenshotWritesAPngOfTheFrame) {
    MakeCamera();
    std::string path = ::testing::TempDir() + "/gyro_render_shot.png";
    std::remove(path.c_str());
    EXPECT_FALSE(renderer->Screenshot(path)) << "nothing drawn yet";
    Frame();
    ASSERT_TRUE(renderer->Screenshot(path));
    std::ifstream f(path, std::ios::binary);
    unsigned char head[24] = {};
    f.read(reinterpret_cast<char*>(head), sizeof head);
    ASSERT_TRUE(f);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 1), 3), "PNG");
    auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    EXPECT_EQ(be32(16), 540);
    EXPECT_EQ(be32(20), 960);
    EXPECT_FALSE(renderer->Screenshot("/nonexistent-dir/x.png"));
    std::remove(path.c_str());
}

TEST_F(SceneTest, RenderToImageFramesTheMeshOnTransparency) {
    auto mat = Material::Make({0.1f, 0.3f, 1.0f, 1});
    ImagePtr icon = renderer->RenderToImage(*Mesh::Sphere(3.0f, 24, 12), *mat, 64, 48);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 64);
    EXPECT_EQ(icon->height, 48);
    glm::ivec4 c = Px(*icon, 32, 24);
    EXPECT_EQ(c.a, 255);
    EXPECT_GT(c.b, c.r);
    EXPECT_EQ(Px(*icon, 0, 0).a, 0);
    EXPECT_EQ(Px(*icon, 63, 47).a, 0);
    // The sphere fills the height: the top and bottom rows near the centre are covered.
    EXPECT_GT(Px(*icon, 32, 3).a, 0);
    EXPECT_GT(Px(*icon, 32, 44).a, 0);

    NullRenderer headless;
    ImagePtr blank = headless.RenderToImage(*Mesh::Sphere(3.0f, 24, 12), *mat, 64, 48);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->width, 64);
    EXPECT_EQ(Px(*blank, 32, 24).a, 0);
    EXPECT_FALSE(headless.Screenshot(::testing::TempDir() + "/never.png"));
}
