/*
 * Follows a picture from Base64 text through SocialMedia and the native bridge to a JPEG on disk,
 * and checks how CPVideo plays a clip and opens its link. The fixture puts a bridge into the
 * engine and registers the native side with a target under the temporary folder, so a share is
 * judged by that file and by the captured log. SocialMedia is built in each test after the bridge
 * and the data folder are in place. The tests without the fixture reset the singletons themselves
 * before they make an engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/platform/LocalFile.h"
#include "engine/platform/social/NativeBridge.h"
#include "game/core/SingletonComponent.h"
#include "game/services/Base64.h"
#include "game/services/CPVideo.h"
#include "game/services/ServiceSettings.h"
#include "game/services/SocialMedia.h"
#include "game/services/TarvoNativeSdk.h"
#include "ServicesSupport.h"

namespace {

using services_test::CapturedLog;

TEST(Base64, RoundTripsAndRefusesWhatIsNotBase64) {
    // The explicit length of 6 keeps the leading zero byte; without it the string would end there
    // and be empty.
    const std::string binary("\x00\xff\x10\x80 z", 6);
    for (const std::string& bytes : {std::string(), std::string("f"), std::string("fo"), std::string("foo"),
                                     std::string("foob"), binary}) {
        const std::string text = Base64Encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(Base64Decode(text), bytes) << text;
    }
    EXPECT_EQ(Base64Encode("foob"), "Zm9vYg==");
    // In order: a length that is no multiple of four, data after padding, three pads, a character
    // outside the alphabet, a trailing newline, and padding at the start.
    for (const char* bad : {"abc", "ab=c", "a===", "ab!d", "Zm9v\n", "=AAA"}) EXPECT_FALSE(Base64Decode(bad)) << bad;
}

struct SharingFixture : services_test::ServicesFixture {
    eng::NativeBridge* bridge = nullptr;
    std::filesystem::path picture;
    // Copied while the fixture is constructed, before SetUp changes dataDir, so TearDown can put
    // the shared settings back.
    ServiceSettings saved = ServiceSettings::Current();

    void SetUp() override {
        ServicesFixture::SetUp();
        bridge = engine.Provide<eng::NativeBridge, eng::NativeBridge>(std::make_unique<eng::NativeBridge>());
        picture = dir.path / "shared" / "share.jpg";
        RegisterTarvoNativeSdk(*bridge, picture);
        ServiceSettings::Current().dataDir = GYRO_DEFAULT_DATA_DIR;
    }
    void TearDown() override { ServiceSettings::Current() = saved; }
};

TEST_F(SharingFixture, TheBuiltInPictureReachesTheNativeSideAsAJpeg) {
    SocialMedia social;
    EXPECT_TRUE(log.Has("Sharing ready"));
    social.Clicked();
    const auto shipped = eng::ReadFileSync(std::string(GYRO_DEFAULT_DATA_DIR) + "/" + ServiceSettings{}.sharePictureAsset);
    ASSERT_TRUE(shipped.ok());
    // This local hides the fixture's `saved`; TearDown still restores from the member.
    const auto saved = eng::ReadFileSync(picture.string());
    ASSERT_TRUE(saved.ok()) << saved.error;
    EXPECT_EQ(saved.text, shipped.text);
}

TEST_F(SharingFixture, WhatIsNotABase64JpegIsNotShared) {
    SocialMedia social;
    social.ShareMe("not base64!");
    // This text decodes well, so it is the picture type that gets refused. Each of the two calls
    // logs one warning.
    social.ShareMe(Base64Encode("GIF89a not a jpeg"));
    EXPECT_FALSE(std::filesystem::exists(picture));
    EXPECT_EQ(log.Of(eng::Log::Level::Warning).size(), 2u);
}

TEST(SocialMedia, WithoutANativeSideNothingHappens) {
    SingletonRegistry::ResetAll();
    CapturedLog log;
    eng::Engine engine;
    SocialMedia social;
    // FF D8 FF is how a JPEG begins, so neither the encoding nor the picture type is what stops
    // this share.
    social.ShareMe(Base64Encode("\xff\xd8\xff"));
    EXPECT_TRUE(log.Of(eng::Log::Level::Error).empty());
}

TEST(CPVideo, PlaysStopsAndOpensOnlyWebAddresses) {
    SingletonRegistry::ResetAll();
    CapturedLog log;
    eng::Engine engine;
    auto* opener = engine.Provide<eng::UrlOpener, eng::RecordingUrlOpener>(std::make_unique<eng::RecordingUrlOpener>());
    auto* video = engine.scene().CreateObject("CPVideo")->AddComponent<CPVideo>();
    video->gameObject()->SetActive(false);

    video->Play("Other Game", "https://cdn.example/v.mp4", "https://play.example/other");
    EXPECT_TRUE(video->gameObject()->activeSelf());
    EXPECT_TRUE(video->videoPlayer.isPlaying);
    EXPECT_EQ(video->videoPlayer.url, "https://cdn.example/v.mp4");
    video->Clicked();
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "market://details?id=x", "intent://x"}) {
        video->urlClicked = bad;
        video->Clicked();
    }
    video->urlClicked.clear();
    video->Clicked();
    // The one entry comes from the first click; the four other schemes and the empty address added
    // nothing.
    EXPECT_EQ(opener->opened, std::vector<std::string>{"https://play.example/other"});
    video->Stop();
    EXPECT_FALSE(video->gameObject()->activeSelf());
    EXPECT_FALSE(video->videoPlayer.isPlaying);
}

}  // namespace
