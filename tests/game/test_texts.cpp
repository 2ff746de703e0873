// Texts by key and the labels that take their text from the table.
#include <gtest/gtest.h>

#include "engine/ui/UiText.h"
#include "game/FoundationSupport.h"
#include "game/core/GameManager.h"
#include "game/data/B_UIs.h"
#include "game/data/UIAutoText.h"
#include "game/data/UiUtil.h"

TEST(Texts, ContentByKey) {
    // The JSON "\\n" decodes to a backslash followed by an n, not to a line break; the lookup
    // turns that pair into a real one.
    auto uis = MakeTable<B_UIs>(R"({"c": [{"n": "lbl_kill", "co": "Kills"}, {"n": "lbl_kill", "co": "Second"},
                                          {"n": "lbl_two", "co": "first\\nsecond"}, {"n": "LBL_KILL", "co": "upper"},
                                          {"n": "lbl_empty", "co": ""}]})");
    struct Case {
        const char* key;
        const char* expected;
    };
    // Of two rows with the same key the first wins, and case matters, so "lbl_Kill" is unknown. An
    // unknown key comes back as its own text, while a known key with empty content gives an empty
    // string.
    for (Case c : {Case{"lbl_kill", "Kills"}, Case{"lbl_two", "first\nsecond"}, Case{"LBL_KILL", "upper"},
                   Case{"lbl_Kill", "lbl_Kill"}, Case{"lbl_empty", ""}, Case{"lbl_go", "lbl_go"}})
        EXPECT_EQ(uis.GetContentByName(c.key), c.expected) << c.key;
    EXPECT_EQ(B_UIs().GetContentByName("lbl_go") + "!!!", "lbl_go!!!");
    // Only a backslash directly before an n is replaced. In b\\nc the first backslash stays and
    // the second forms the break; the one at the very end has no n after it and is kept.
    EXPECT_EQ(ApplyLineBreaks(R"(a\nb\\nc\)"), "a\nb\\\nc\\");
}

TEST(Texts, AutomaticLabelsTakeTheTextNamedByTheirObject) {
    eng::Engine engine;
    SingletonRegistry::ResetAll();
    CapturedLog quiet;  // the bare scene has no stored settings for the controller's start-up
    auto* db = engine.scene().CreateObject("DatabaseManager")->AddComponent<DatabaseManager>();
    db->uis = MakeTable<B_UIs>(R"({"c": [{"n": "HOME_PLAY", "co": "Play"}, {"n": "TIP", "co": "Spin\\nto win"},
                                         {"n": "EMPTY", "co": ""}]})");
    engine.scene().CreateObject("GameManager")->AddComponent<GameManager>();
    // The object's name is the key. The scene text is set before UIAutoText is added, so the test
    // can see whether it was replaced.
    auto label = [&](const char* name, const char* sceneText) {
        auto* go = engine.scene().CreateObject(name);
        auto* text = go->AddComponent<eng::UiText>();
        text->text = sceneText;
        go->AddComponent<UIAutoText>();
        return text;
    };
    eng::UiText* play = label("HOME_PLAY", "scene text");
    eng::UiText* tip = label("TIP", "");
    eng::UiText* empty = label("EMPTY", "kept from the scene");
    eng::UiText* unknown = label("Label_Without_Key", "");
    EXPECT_EQ(play->text, "scene text");  // set when started, not before

    engine.RunFrames(2);
    EXPECT_EQ(play->text, "Play");
    EXPECT_EQ(tip->text, "Spin\nto win");
    // Empty content leaves the scene's text alone, whereas a name missing from the table is shown
    // as the label's text.
    EXPECT_EQ(empty->text, "kept from the scene");
    EXPECT_EQ(unknown->text, "Label_Without_Key");

    UiUtil::SetupLabel(nullptr);  // no label: nothing to do
}
