// InputField: focus by press through the UI, typed, pasted and composed text, backspace, limits and the identity
// filter.
#include "engine/input_field.h"

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/ui_event_system.h"
#include "support/test_world.h"

namespace snackboard {
namespace {

class InputFieldTest : public ::testing::Test {
protected:
    // The two fields sit apart so that a tap at {0, 2} or {0, -2} hits just one of them. The frame
    // at the end runs the new components once before a test touches them.
    void SetUp() override {
        world().CreateObject("EventSystem")->AddComponent<UiEventSystem>();
        name = MakeField("Name", {0, 2});
        id = MakeField("Id", {0, -2});
        id->contentType = InputContentType::IdentityNumber;
        id->characterLimit = 18;
        t.StepFrames(1);
    }

    World& world() { return t.GetWorld(); }

    InputField* MakeField(const std::string& label, Vec2 at) {
        GameObject* object = world().CreateObject(label);
        object->SetLocalPosition(at);
        RectTransform::Of(*object).SetSize({6, 1.2f});
        object->AddComponent<Button>();
        GameObject* text = world().CreateObject("Text", object);
        RectTransform::Of(*text);
        // The field is wired up before the next frame steps, so its first update already finds its
        // text component and placeholder.
        auto* field = object->AddComponent<InputField>();
        field->textComponent = text->AddComponent<Text>();
        field->placeholder = world().CreateObject("Placeholder", object);
        return field;
    }

    // Queued text reaches a field only when a frame runs, so each Send costs one frame. The
    // default empty text serves Backspace, which carries none.
    void Send(TextEventType type, const std::string& text = {}) {
        world().input.QueueText({type, text});
        t.StepFrames(1);
    }

    testing::TestWorld t;
    // Both point at components that live in the world of t. gtest builds a new fixture for each
    // test, so SetUp sets them afresh.
    InputField* name = nullptr;
    InputField* id = nullptr;
};

TEST_F(InputFieldTest, PressFocusesAndOnlyTheFocusedFieldTakesText) {
    // Text that arrives without a focused field is dropped, not kept: after the tap below the
    // field holds "张三" and no "lost".
    Send(TextEventType::Commit, "lost");
    EXPECT_EQ(name->GetText(), "");
    EXPECT_EQ(world().input.TextFocus(), nullptr);

    t.Tap({0, 2});
    EXPECT_TRUE(name->IsFocused());
    // Focus alone hides the placeholder; the field is still empty here.
    EXPECT_FALSE(name->placeholder->ActiveSelf());
    Send(TextEventType::Commit, "张");
    Send(TextEventType::Commit, "三");
    EXPECT_EQ(name->GetText(), "张三");
    EXPECT_EQ(id->GetText(), "");

    t.Tap({0, -2});
    EXPECT_FALSE(name->IsFocused());
    EXPECT_TRUE(id->IsFocused());
    EXPECT_EQ(world().input.TextFocus(), id);
    Send(TextEventType::Commit, "1101");
    EXPECT_EQ(name->GetText(), "张三");
    EXPECT_EQ(id->GetText(), "1101");

    // A press on nothing takes the focus away; the keyboard goes quiet.
    t.Tap({0, 7});
    EXPECT_EQ(world().input.TextFocus(), nullptr);
    EXPECT_FALSE(id->placeholder->ActiveSelf());  // not empty
    Send(TextEventType::Commit, "9");
    EXPECT_EQ(id->GetText(), "1101");
}

TEST_F(InputFieldTest, CompositionShowsUntilCommittedAndBackspaceEditsWholeCharacters) {
    name->Focus();
    Send(TextEventType::Composition, "zhang");
    EXPECT_EQ(name->GetText(), "");
    EXPECT_EQ(name->Composition(), "zhang");
    // Checks only that the shown text begins with the composition, since a caret may follow it.
    EXPECT_EQ(name->textComponent->text.rfind("zhang", 0), 0u);
    // While composing, backspace belongs to the input method.
    Send(TextEventType::Backspace);
    EXPECT_EQ(name->GetText(), "");
    // An empty composition ends composing. The final text then comes as a separate Commit, and
    // Backspace works on the field again.
    Send(TextEventType::Composition, "");
    Send(TextEventType::Commit, "张三丰");
    EXPECT_EQ(name->Composition(), "");
    Send(TextEventType::Backspace);
    // Each of these characters takes three bytes in UTF-8, so one backspace has to cut nine bytes
    // to six. Cutting a single byte would leave broken text.
    EXPECT_EQ(name->GetText(), "张三");
    Send(TextEventType::Backspace);
    Send(TextEventType::Backspace);
    // Two characters were left before these three backspaces, so the last one meets an empty field
    // and must do nothing.
    Send(TextEventType::Backspace);
    EXPECT_EQ(name->GetText(), "");
    Send(TextEventType::Paste, "李\n四\t");
    EXPECT_EQ(name->GetText(), "李四");
}

TEST_F(InputFieldTest, CaretBlinksAtTheEndOfTheShownText) {
    name->Focus();
    Send(TextEventType::Commit, "ab");
    // The caret is part of the shown text only. It is visible right after the commit, gone at 0.6
    // seconds and back at 1.1.
    EXPECT_EQ(name->textComponent->text, "ab|");
    t.StepSeconds(0.6);
    EXPECT_EQ(name->textComponent->text, "ab");
    t.StepSeconds(0.5);
    EXPECT_EQ(name->textComponent->text, "ab|");
    name->Blur();
    // No frame runs between Blur and this check, so Blur itself has to take the caret out of the
    // text.
    EXPECT_EQ(name->textComponent->text, "ab");
}

TEST_F(InputFieldTest, IdentityNumbersTakeDigitsAndAFinalX) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"11010519491231002x", "11010519491231002X"},
        {"110105194912310021", "110105194912310021"},
        {"1101051949123100211234", "110105194912310021"},  // the limit
        {"11X0105", "110105"},                             // an X only last
        {"１１０１０５", "110105"},                        // full-width digits
        {"12-34 56a", "123456"},
        {"张三", ""},
    };
    for (const Case& c : cases) {
        // SetText replaces the old value and passes through the same filter as typing, so the rows
        // do not affect each other. In the first row the x comes 18th, at the limit, and is kept
        // as a capital; in "11X0105" it comes third and is dropped.
        id->SetText(c.typed);
        EXPECT_EQ(id->GetText(), c.kept) << c.typed;
    }
    // A copy, so the fixture's own field keeps its limit of 18. With limit 0 there is no fixed
    // last place: the X is taken after "123" and closes the number, so the 4 is dropped.
    InputField open = *id;
    open.characterLimit = 0;
    EXPECT_EQ(open.Accept("", "123X4"), "123X");
}

TEST_F(InputFieldTest, LimitCountsCharactersAndControlsAreDropped) {
    name->characterLimit = 3;
    name->SetText("张三丰四");
    EXPECT_EQ(name->GetText(), "张三丰");
    name->characterLimit = 0;
    // The literal is split because a hex escape takes in all the hex digits after it: "\x01b"
    // would be read as one escape. The first two escapes are control characters; \xff cannot occur
    // in valid UTF-8.
    name->SetText(
        std::string("a\x01"
                    "b\x7f"
                    "c\xff"
                    "d"));
    EXPECT_EQ(name->GetText(), "abcd");
}

TEST_F(InputFieldTest, DestroyedFieldGivesUpTheFocus) {
    name->Focus();
    // The input keeps a pointer to the focused field. It has to be cleared when the field goes, or
    // the next text event would reach a destroyed object.
    world().Destroy(name->Owner());
    t.StepFrames(1);
    EXPECT_EQ(world().input.TextFocus(), nullptr);
}

}  // namespace
}  // namespace snackboard
