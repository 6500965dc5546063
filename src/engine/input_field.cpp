// InputField: focus by press, text events of the focused field, filtering, limit, caret blink.
#include "engine/input_field.h"

#include <cmath>
#include <vector>

#include "engine/button.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/ref_remapper.h"
#include "engine/text.h"
#include "engine/ui_event_system.h"
#include "engine/world.h"

namespace snackboard {

namespace {

// Code points of UTF-8 text; broken bytes are dropped.
std::vector<char32_t> Decode(const std::string& text) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the sequence length; 0 marks a stray continuation
        // byte or an impossible lead. A sequence cut off by the end of the text is dropped as
        // well.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
        // For E4 BD A0 the lead gives 4, then the loop makes 0x13D and finally 0x4F60.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // A longer form than needed is refused: C1 81 would otherwise decode to 0x41, a plain "A".
        bool overlong = (length == 2 && cp < 0x80) || (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
        // Only the lead byte is skipped on failure, so a good character that starts inside the
        // claimed length is still found. Surrogates and values past 0x10FFFF count as broken too.
        if (!ok || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(length);
    }
    return out;
}

// The reverse of Decode: six bits go into each continuation byte, and the lead takes the rest with
// its length marker.
void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Besides the control ranges this covers the Unicode line and paragraph separators, which keeps
// the field to one line: pasting "a", a line break and "b" gives "ab".
bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029; }

// Full-width digits and X, as Chinese input methods type them, count as the plain ones.
char32_t Narrow(char32_t cp) {
    if (cp >= 0xFF10 && cp <= 0xFF19) return U'0' + (cp - 0xFF10);
    if (cp == 0xFF38 || cp == 0xFF58) return U'X';
    return cp;
}

}  // namespace

// The current text is kept as it is and only the added text is filtered. The count is in code
// points, so a three-byte character uses up one place of the limit.
std::string InputField::Accept(const std::string& current, const std::string& text) const {
    std::vector<char32_t> have = Decode(current);
    std::string out = current;
    auto count = have.size();
    auto limit = characterLimit > 0 ? static_cast<size_t>(characterLimit) : SIZE_MAX;
    for (char32_t cp : Decode(text)) {
        // Characters that are filtered out take no room: with a limit of 3, an identity field
        // turns "1a23" into "123".
        if (count >= limit) break;
        if (IsControl(cp)) continue;
        if (contentType == InputContentType::IdentityNumber) {
            // An X is the check character: it can only be the last one, so nothing follows it.
            if (!out.empty() && out.back() == 'X') break;
            cp = Narrow(cp);
            if (cp == U'x') cp = U'X';
            bool digit = cp >= U'0' && cp <= U'9';
            // Under a limit, X fits only in the last place and is skipped elsewhere: with a limit
            // of 4, "12X34" gives "1234" and "123X" stays whole. Without a limit an X is taken at
            // any point and ends the input.
            bool finalX = cp == U'X' && (characterLimit <= 0 || count + 1 == limit);
            if (!digit && !finalX) continue;
        }
        Encode(cp, out);
        ++count;
    }
    return out;
}

void InputField::SetText(const std::string& text) {
    value = Accept("", text);
    composition.clear();
    Refresh();
}

// Focus is a single pointer in the world's Input, so giving it to one field takes it from the
// others. A disabled field reads as unfocused even while that pointer still names it.
bool InputField::IsFocused() const { return Owner() && IsActiveAndEnabled() && GetWorld().input.TextFocus() == this; }

void InputField::Focus() {
    if (!Owner()) return;
    Input& input = GetWorld().input;
    // The blink restarts only when focus is gained, so pressing a field that already has it leaves
    // the caret's rhythm alone.
    if (input.TextFocus() != this) focusTime = GetWorld().time.now;
    input.SetTextFocus(this);
    if (const Camera* camera = Camera::Main(GetWorld())) {
        input.textFieldScreenPosition = camera->WorldToScreenPoint(Owner()->Position());
    }
    Refresh();
}

void InputField::Blur() {
    if (!Owner()) return;
    // Another field may have taken the focus already, so it is cleared only when it is still this
    // one's. The value stays; unfinished composition is lost.
    if (GetWorld().input.TextFocus() == this) GetWorld().input.SetTextFocus(nullptr);
    composition.clear();
    Refresh();
}

bool InputField::PressLandsHere() const {
    const World& world = GetWorld();
    const Camera* camera = Camera::Main(world);
    if (!camera) return false;
    Vec2 point = camera->ScreenToWorldPoint(world.input.PressPosition()).XY();
    // The lookup is cached in a mutable member, which lets this const method fill it. Until one is
    // found, each call searches the roots again.
    if (!events) {
        for (const auto& root : world.Roots()) {
            if (auto* found = root->GetComponentInChildren<UiEventSystem>()) {
                events = found;
                break;
            }
        }
    }
    // With an event system, the button it reports at the point must sit on this field's own
    // object; the plain rectangle test serves only worlds without one.
    if (events) {
        Button* top = events->ButtonAt(point);
        return top && top->Owner() == Owner();
    }
    const auto* rect = Owner()->GetComponent<RectTransform>();
    return rect && rect->ContainsWorldPoint(point);
}

void InputField::Update() {
    Input& input = GetWorld().input;
    // The raw press is used because the game's view hides presses captured by the UI. Focus is
    // settled before the text is read, so text of the same frame already reaches a newly focused
    // field.
    if (input.RawDown()) {
        if (PressLandsHere()) {
            Focus();
        } else if (IsFocused()) {
            Blur();
        }
    }
    if (IsFocused()) {
        for (const TextEvent& e : input.TextEvents()) {
            switch (e.type) {
                case TextEventType::Commit:
                case TextEventType::Paste:
                    value = Accept(value, e.text);
                    composition.clear();
                    break;
                // Composition is shown unfiltered and does not touch the value; the rules of
                // Accept apply once the text is committed.
                case TextEventType::Composition: composition = e.text; break;
                case TextEventType::Backspace:
                    // While composing, the input method edits its own text.
                    if (composition.empty() && !value.empty()) {
                        // Steps back over continuation bytes so a whole character goes: for a
                        // value ending in E4 BD A0, all three bytes are erased.
                        size_t cut = value.size() - 1;
                        while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
                        value.erase(cut);
                    }
                    break;
            }
        }
    }
    // Runs every frame, focused or not, because the caret depends on the time.
    Refresh();
}

void InputField::Refresh() {
    bool focused = IsFocused();
    if (textComponent) {
        // One cycle lasts twice the blink rate. At 0.53, the caret is hidden 0.6 s after focus and
        // shown again at 1.2 s, where the remainder is 0.14.
        bool caretOn = focused && std::fmod(GetWorld().time.now - focusTime, 2.0 * caretBlinkRate) < caretBlinkRate;
        textComponent->text = value + composition + (caretOn ? "|" : "");
    }
    if (placeholder) placeholder->SetActive(value.empty() && composition.empty() && !focused);
}

void InputField::OnDestroy() {
    // Input keeps a bare address, so a pointer left behind could match a later field created at
    // the same place.
    if (Owner() && GetWorld().input.TextFocus() == this) GetWorld().input.SetTextFocus(nullptr);
}

void InputField::VisitRefs(RefRemapper& remap) { remap(textComponent)(placeholder)(events); }

}  // namespace snackboard
