// TextInputRouter: which SDL events become typed text, compositions, backspace and paste.
#include "platform/sdl/text_input_router.h"

#include <gtest/gtest.h>

#include <cstring>

namespace snackboard {
namespace {

// Everything but the type, key symbol and modifiers stays zero, so a translation can depend on
// these three alone.
SDL_Event Key(SDL_Keycode key, Uint16 mods = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mods;
    return e;
}

TEST(TextInputRouter, TranslatesTextCompositionBackspaceAndPaste) {
    auto clipboard = [] { return std::string("李四"); };
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strcpy(typed.text.text, "张");
    auto commit = TextInputRouter::Translate(typed, clipboard);
    ASSERT_TRUE(commit);
    EXPECT_EQ(commit->type, TextEventType::Commit);
    EXPECT_EQ(commit->text, "张");

    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::strcpy(editing.edit.text, "zhang");
    auto composing = TextInputRouter::Translate(editing, clipboard);
    ASSERT_TRUE(composing);
    EXPECT_EQ(composing->type, TextEventType::Composition);
    EXPECT_EQ(composing->text, "zhang");

    // The 36 letters do not fit the 32-byte array inside SDL's plain editing event. The extended
    // event carries a pointer instead, so longText must stay alive and unchanged until Translate
    // returns, and it keeps ownership of the characters.
    std::string longText = "zhangsanfengzhangsanfengzhangsanfeng";
    SDL_Event extended{};
    extended.type = SDL_TEXTEDITING_EXT;
    extended.editExt.text = longText.data();
    auto longComposition = TextInputRouter::Translate(extended, clipboard);
    ASSERT_TRUE(longComposition);
    EXPECT_EQ(longComposition->text, longText);

    auto back = TextInputRouter::Translate(Key(SDLK_BACKSPACE), clipboard);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, TextEventType::Backspace);
    // Each shortcut holds one side's modifier only, so matching has to accept the left or the
    // right key rather than ask for both bits. The text comes from the clipboard callable, as a
    // key event carries none.
    for (SDL_Event paste : {Key(SDLK_v, KMOD_LCTRL), Key(SDLK_v, KMOD_RGUI), Key(SDLK_INSERT, KMOD_LSHIFT)}) {
        auto pasted = TextInputRouter::Translate(paste, clipboard);
        ASSERT_TRUE(pasted);
        EXPECT_EQ(pasted->type, TextEventType::Paste);
        EXPECT_EQ(pasted->text, "李四");
    }
    // A plain V must give nothing here, since the letter itself arrives as SDL_TEXTINPUT and would
    // otherwise be handled twice.
    EXPECT_FALSE(TextInputRouter::Translate(Key(SDLK_v), clipboard));
    EXPECT_FALSE(TextInputRouter::Translate(Key(SDLK_a, KMOD_LCTRL), clipboard));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    EXPECT_FALSE(TextInputRouter::Translate(motion, clipboard));
}

}  // namespace
}  // namespace snackboard
