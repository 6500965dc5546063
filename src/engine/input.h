// Pointer and key input: the primary pointer's down / held / up state per frame, typed text and the
// back key, each fed by a queue of events.
//
// Screen positions are pixels with the origin at the top-left, y growing downwards, as windows
// report them; the camera turns them into world positions.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math_types.h"

namespace snackboard {

enum class PointerEventType { Down, Move, Up };

struct PointerEvent {
    PointerEventType type = PointerEventType::Move;
    Vec2 screen;
};

// Typed text from the keyboard or an input method, for the focused text field.
enum class TextEventType {
    Commit,       // finished text, UTF-8
    Composition,  // an input method's text still being composed; replaces the previous one
    Backspace,
    Paste,  // clipboard text, filtered like typed text
};

struct TextEvent {
    TextEventType type = TextEventType::Commit;
    std::string text;
};

class Input {
public:
    // Thread-unsafe by design: the front end and the tests queue on the main thread.
    void Queue(PointerEvent event) { queued.push_back(event); }
    void QueueDown(Vec2 screen) { Queue({PointerEventType::Down, screen}); }
    void QueueMove(Vec2 screen) { Queue({PointerEventType::Move, screen}); }
    void QueueUp(Vec2 screen) { Queue({PointerEventType::Up, screen}); }

    // Applies the queued events; called by the world at the start of every frame. A frame with
    // nothing queued after a frame that saw nothing has nothing to change.
    void BeginFrame() {
        if (!queued.empty() || !queuedText.empty() || queuedBack > 0 || !settled) ApplyQueued();
    }

    // The back key (Esc on a keyboard, the back button on a phone): queued, then seen for one frame.
    void QueueBack() { ++queuedBack; }
    bool GetBackDown() const { return backDown; }

    // The game's view: a press that began on a UI element is hidden from it until released.
    bool GetMouseButtonDown() const { return wentDown && !capturedByUi; }
    bool GetMouseButton() const { return held && !capturedByUi; }
    bool GetMouseButtonUp() const { return wentUp && !capturedByUi; }
    Vec2 MousePosition() const { return position; }

    // The UI's view: every press, captured or not.
    bool RawDown() const { return wentDown; }
    bool RawHeld() const { return held; }
    bool RawUp() const { return wentUp; }
    Vec2 PressPosition() const { return pressPosition; }
    bool IsCapturedByUi() const { return capturedByUi; }

    // Asked at every press: true when the point lies on an interactable UI element.
    std::function<bool(Vec2 screen)> uiHitTest;

    // Text events arrive like pointer events: queued, then seen for one frame.
    void QueueText(TextEvent event) { queuedText.push_back(std::move(event)); }
    const std::vector<TextEvent>& TextEvents() const { return frameText; }
    // The field that takes typed text, if any; the front end turns its text input (and the
    // input method) on while one is set. Only compared, never dereferenced.
    const void* TextFocus() const { return textFocus; }
    void SetTextFocus(const void* field) { textFocus = field; }
    // Where the focused field sits on screen, so an input method can place its candidate list.
    Vec2 textFieldScreenPosition;

private:
    void ApplyQueued();

    std::vector<TextEvent> queuedText;
    std::vector<TextEvent> frameText;
    const void* textFocus = nullptr;
    std::vector<PointerEvent> queued;
    int queuedBack = 0;
    bool backDown = false;
    bool wentDown = false;
    bool wentUp = false;
    bool held = false;
    bool capturedByUi = false;
    bool releaseCaptured = false;
    bool settled = true;  // this frame saw no press, release or text, and no release ends a capture next
    Vec2 position;
    Vec2 pressPosition;
};

}  // namespace snackboard
