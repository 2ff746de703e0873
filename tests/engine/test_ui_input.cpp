// Pointer routing: the topmost interactable widget gets the click; blockers,
// disabled buttons, canvas groups and canvas order; input fields and lists.
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiText.h"

using namespace eng;

namespace {

struct ButtonSpy {
    UiButton* button = nullptr;
    int clicks = 0;
};

}  // namespace

class UiClicks : public UiFixture {
protected:
    // Two overlapping buttons: A at x 100..500, B at x 300..700, both y 100..300.
    void SetUp() override {
        a = AddButton("A", 100, 100);
        b = AddButton("B", 300, 100);
    }
    ButtonSpy AddButton(const std::string& name, float x, float y, GameObject* parent = nullptr) {
        auto* rt = MakeAt(name, x, y, 400, 200, parent);
        rt->gameObject()->AddComponent<UiImage>();
        ButtonSpy spy;
        spy.button = rt->gameObject()->AddComponent<UiButton>();
        return spy;
    }
    void Count(ButtonSpy& s) {
        s.button->onClick.AddListener([&s] { ++s.clicks; });
    }
    ButtonSpy a, b;
    const glm::vec2 overlap = Px(400, 200), onlyA = Px(150, 200), nowhere = Px(900, 1500);
};

TEST_F(UiClicks, TheLaterSiblingOnTopGetsTheClick) {
    Count(a);
    Count(b);
    Tap(overlap);
    EXPECT_EQ(a.clicks, 0);
    EXPECT_EQ(b.clicks, 1);
    Tap(onlyA);
    EXPECT_EQ(a.clicks, 1);
    // Moving A to the front changes who is on top.
    a.button->transform().SetAsLastSibling();
    Tap(overlap);
    EXPECT_EQ(a.clicks, 2);
    EXPECT_EQ(b.clicks, 1);
    // Several listeners run in order; a press and release in one frame clicks too.
    std::string order;
    a.button->onClick.AddListener([&] { order += "1"; });
    a.button->onClick.AddListener([&] { order += "2"; });
    input->PointerPress(onlyA);
    input->PointerRelease(onlyA);
    engine.RunFrame();
    EXPECT_EQ(order, "12");
    EXPECT_EQ(a.clicks, 3);
}

TEST_F(UiClicks, BlockersAndDisabledButtonsStopClicks) {
    Count(a);
    Count(b);
    // A disabled button on top does not click and does not let A click either.
    b.button->interactable = false;
    Tap(overlap);
    EXPECT_EQ(a.clicks + b.clicks, 0);
    b.button->Click();
    EXPECT_EQ(b.clicks, 0);
    b.button->interactable = true;

    // A raycast-target image over both blocks them; without the flag it does not.
    auto* cover = MakeAt("cover", 0, 0, 1080, 400);
    auto* img = cover->gameObject()->AddComponent<UiImage>();
    Tap(overlap);
    EXPECT_EQ(a.clicks + b.clicks, 0);
    EXPECT_TRUE(ui->IsPointerOverUi(Px(900, 150)));
    img->raycastTarget = false;
    Tap(overlap);
    EXPECT_EQ(b.clicks, 1);
    cover->gameObject()->SetActive(false);

    // A label inside a button hands the click to the button.
    auto* label = MakeAt("label", 0, 0, 100, 100, a.button->gameObject());
    label->gameObject()->AddComponent<UiText>()->text = "Play";
    Tap(onlyA);
    EXPECT_EQ(a.clicks, 1);
}

TEST_F(UiClicks, PressAndReleaseMustBothBeOnTheButton) {
    Count(a);
    Press(nowhere);
    Release(onlyA);
    EXPECT_EQ(a.clicks, 0) << "pressed outside, released inside";
    Press(onlyA);
    EXPECT_TRUE(a.button->pressed());
    Release(nowhere);
    EXPECT_EQ(a.clicks, 0) << "pressed inside, released outside";
    EXPECT_FALSE(a.button->pressed());
    Press(onlyA);
    MoveTo(nowhere);
    MoveTo(onlyA);
    Release(onlyA);
    EXPECT_EQ(a.clicks, 1) << "left and came back before releasing";
    // A button hidden between press and release does not click.
    Press(onlyA);
    a.button->gameObject()->SetActive(false);
    Release(onlyA);
    a.button->gameObject()->SetActive(true);
    EXPECT_EQ(a.clicks, 1);
}

TEST_F(UiClicks, CanvasGroupsAndCanvasOrder) {
    Count(a);
    Count(b);
    auto* group = b.button->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Tap(overlap);
    EXPECT_EQ(a.clicks, 1) << "the pointer passes through B";
    group->blocksRaycasts = true;
    group->interactable = false;
    Tap(overlap);
    EXPECT_EQ(a.clicks + b.clicks, 1) << "B blocks but does not react";
    EXPECT_FALSE(b.button->IsInteractable());
    group->interactable = true;

    // A second canvas drawn on top with a full-screen image takes every press.
    GameObject* top = engine.scene().CreateObject("Overlay");
    auto* topCanvas = top->AddComponent<Canvas>();
    auto* shade = engine.scene().CreateObject("shade", &top->transform())->AddComponent<RectTransform>();
    shade->Stretch();
    shade->gameObject()->AddComponent<UiImage>();
    topCanvas->sortOrder = 1;
    Tap(overlap);
    EXPECT_EQ(b.clicks, 0);
    topCanvas->sortOrder = -1;  // now under the first canvas
    Tap(overlap);
    EXPECT_EQ(b.clicks, 1);
}

TEST_F(UiClicks, PointerOverUiCoversPressesThatStartOnTheUi) {
    Press(onlyA);
    EXPECT_TRUE(ui->pointerOverUi());
    MoveTo(nowhere);
    EXPECT_TRUE(ui->pointerOverUi()) << "still held after a press on a button";
    Release(nowhere);
    EXPECT_FALSE(ui->pointerOverUi());
    Press(nowhere);
    EXPECT_FALSE(ui->pointerOverUi());
    MoveTo(onlyA);
    EXPECT_TRUE(ui->pointerOverUi()) << "over a widget now";
    Release(onlyA);
}

TEST_F(UiClicks, JoystickTakesPressesOffTheWidgets) {
    auto* area = Make("joystick");
    area->Stretch();
    area->transform().SetAsFirstSibling();  // under the buttons
    auto* stick = area->gameObject()->AddComponent<UiJoystick>();
    stick->radius = 100;  // 50 pixels at this scale
    stick->deadZone = 0.1f;
    const glm::vec2 start = Px(540, 1200);

    Press(start);
    EXPECT_TRUE(stick->held());
    EXPECT_FALSE(ui->pointerOverUi());
    MoveTo(start + glm::vec2(25, 0));  // half the radius to the right
    EXPECT_NEAR(input->GetAxis("Horizontal"), (0.5f - 0.1f) / 0.9f, 1e-4f);
    EXPECT_FLOAT_EQ(input->GetAxis("Vertical"), 0.0f);
    MoveTo(start + glm::vec2(0, -200));  // far up (y down on screen): clamped
    EXPECT_FLOAT_EQ(input->GetAxis("Vertical"), 1.0f);
    MoveTo(start + glm::vec2(3, 0));  // inside the dead zone
    EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 0.0f);
    MoveTo(onlyA + glm::vec2(0, 0));  // over a button: still steering
    EXPECT_TRUE(stick->held());
    EXPECT_GT(glm::length(glm::vec2(input->GetAxis("Horizontal"), input->GetAxis("Vertical"))), 0.9f);
    Release(onlyA);
    EXPECT_FALSE(stick->held());
    EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(input->GetAxis("Vertical"), 0.0f);
    EXPECT_TRUE(ui->drawList().quads.empty() || !stick->held());

    // A press on a button does not move the joystick.
    Count(a);
    Press(onlyA);
    EXPECT_FALSE(stick->held());
    Release(onlyA);
    EXPECT_EQ(a.clicks, 1);

    // Hiding the joystick mid-drag lets go of the axes.
    Press(start);
    MoveTo(start + glm::vec2(60, 0));
    EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 1.0f);
    area->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 0.0f);
    Release(start);
}

// ---- input field ------------------------------------------------------------

class UiField : public UiFixture {
protected:
    void SetUp() override {
        auto* rt = MakeAt("name", 100, 100, 600, 100);
        rt->gameObject()->AddComponent<UiImage>();
        field = rt->gameObject()->AddComponent<UiInputField>();
        auto* t = MakeAt("text", 0, 0, 600, 100, rt->gameObject());
        field->textComponent = t->gameObject()->AddComponent<UiText>();
        auto* p = MakeAt("placeholder", 0, 0, 600, 100, rt->gameObject());
        field->placeholder = p->gameObject()->AddComponent<UiText>();
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    }
    void Type(const std::string& s) {
        input->AddText(s);
        engine.RunFrame();
    }
    void Key(eng::Key k) {
        input->PressKey(k);
        engine.RunFrame();
        input->ReleaseKey(k);
        engine.RunFrame();
    }
    UiInputField* field = nullptr;
    std::vector<std::string> ended;
    const glm::vec2 inside = Px(300, 150), outside = Px(500, 1500);
};

TEST_F(UiField, ClickTypeBackspaceAndEnterEndTheEdit) {
    field->SetText("Player");
    Type("x");
    EXPECT_EQ(field->text(), "Player") << "not focused yet";
    bool keyboard = false;
    ui->SetTextInputHandler([&](bool on) { keyboard = on; });
    Tap(inside);
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(keyboard);
    Type("Zo\xC3\xAB");  // "Zoë"
    EXPECT_EQ(field->text(), "PlayerZo\xC3\xAB");
    Key(eng::Key::Backspace);
    EXPECT_EQ(field->text(), "PlayerZo") << "a whole character is removed";
    Type("\t\n\x01!");
    EXPECT_EQ(field->text(), "PlayerZo!") << "control characters are not taken";
    EXPECT_EQ(field->textComponent->text, "PlayerZo!");
    EXPECT_FALSE(field->textComponent->richText);
    EXPECT_TRUE(ended.empty());
    Key(eng::Key::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(keyboard);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "PlayerZo!");
    Type("more");
    EXPECT_EQ(field->text(), "PlayerZo!");
}

TEST_F(UiField, PressElsewhereEndsTheEditAndLimitsHold) {
    field->characterLimit = 5;
    Tap(inside);
    Type("abcdefgh");
    EXPECT_EQ(field->text(), "abcde");
    EXPECT_FALSE(field->placeholder->gameObject()->activeSelf());
    // Backspace held repeats after a short delay.
    input->PressKey(eng::Key::Backspace);
    engine.RunFrames(30);  // one second
    input->ReleaseKey(eng::Key::Backspace);
    engine.RunFrame();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->placeholder->gameObject()->activeSelf());
    Type("Bob");
    Tap(outside);
    EXPECT_FALSE(field->isFocused());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "Bob");
    // Hiding a field being edited ends the edit as well.
    Tap(inside);
    field->gameObject()->SetActive(false);
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(ui->focused(), nullptr);
}

// ---- scroll view ------------------------------------------------------------

class UiList : public UiFixture {
protected:
    // A 300-unit viewport over ten 100-unit rows with 10 between them.
    void SetUp() override {
        auto* view = MakeAt("list", 100, 500, 600, 300);
        view->gameObject()->AddComponent<UiImage>()->color.a = 0.0f;
        scroll = view->gameObject()->AddComponent<UiScrollView>();
        scroll->inertia = false;
        auto* content = Make("content", view->gameObject());
        auto* layout = content->gameObject()->AddComponent<UiVerticalLayout>();
        layout->spacing = 10;
        scroll->content = content;
        for (int i = 0; i < 10; ++i) {
            auto* row = Make("row" + std::to_string(i), content->gameObject());
            row->sizeDelta = {0, 100};
            row->gameObject()->AddComponent<UiImage>();
            auto* b = row->gameObject()->AddComponent<UiButton>();
            b->onClick.AddListener([this, i] { clicked.push_back(i); });
            rows.push_back(row);
        }
        engine.RunFrame();
    }
    UiScrollView* scroll = nullptr;
    std::vector<RectTransform*> rows;
    std::vector<int> clicked;
};

TEST_F(UiList, RowsStackAndTheListScrollsWithinItsEnds) {
    EXPECT_FLOAT_EQ(scroll->maxScrollOffset(), 10 * 100 + 9 * 10 - 300);
    const UiRect r0 = rows[0]->CanvasRect(), r1 = rows[1]->CanvasRect();
    EXPECT_FLOAT_EQ(r0.max.y, 800);  // the top of the viewport
    EXPECT_FLOAT_EQ(r0.min.x, 100);
    EXPECT_FLOAT_EQ(r0.max.x, 700);
    EXPECT_FLOAT_EQ(r1.max.y, 800 - 110);

    Tap(Px(400, 750));
    EXPECT_EQ(clicked, std::vector<int>{0});
    // Row 5 lies below the viewport: clipped, so it cannot be pressed.
    const glm::vec2 below = Px(400, rows[5]->CanvasRect().center().y);
    Tap(below);
    EXPECT_EQ(clicked.size(), 1u);

    input->PointerMove(Px(400, 650));  // the wheel turns the list under the pointer
    input->AddWheel(-2);  // towards the user: further down the list
    engine.RunFrame();
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 2 * scroll->scrollSensitivity);
    input->AddWheel(-100);
    engine.RunFrame();
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), scroll->maxScrollOffset());
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    input->AddWheel(100);
    engine.RunFrame();
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 0.0f);

    // Every quad of the rows is clipped to the viewport.
    const UiRect view = scroll->GetComponent<RectTransform>()->ScreenRect();
    int clippedQuads = 0;
    for (const auto& q : ui->drawList().quads)
        if (q.clip == glm::vec4(view.min.x, view.min.y, view.max.x, view.max.y)) ++clippedQuads;
    EXPECT_EQ(clippedQuads, 10);
}

TEST_F(UiList, DraggingScrollsAndDoesNotClickTheRowUnderTheFinger) {
    const glm::vec2 start = Px(400, 600);
    Press(start);
    MoveTo(start + glm::vec2(0, -40));  // finger up 40 px = 80 units
    MoveTo(start + glm::vec2(0, -60));
    Release(start + glm::vec2(0, -60));
    EXPECT_TRUE(clicked.empty());
    EXPECT_NEAR(scroll->scrollOffset(), 120.0f, 1e-3f);
    // A small wobble under the drag threshold is still a click.
    Press(Px(400, 750));
    MoveTo(Px(400, 750) + glm::vec2(0, -3));
    Release(Px(400, 750) + glm::vec2(0, -3));
    EXPECT_EQ(clicked.size(), 1u);
}
