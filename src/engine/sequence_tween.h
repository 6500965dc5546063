// SequenceTween: a timeline of tweens, pauses and calls that runs as one tween (linear by default).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween.h"

namespace snackboard {

class SequenceTween final : public Tween {
public:
    SequenceTween();

    // Places child at a time (its own delay is added); the sequence owns and drives it from then
    // on.
    void Add(double at, const std::shared_ptr<Tween>& child);
    void AddCallback(double at, std::function<void()> callback);
    void AddInterval(double seconds);

    double End() const { return duration; }
    // Start time of the last thing added: where a joined tween goes.
    double LastInsert() const { return lastInsert; }

protected:
    bool Apply(double t, float eased) override;
    bool Run(double t) override;

private:
    struct Item {
        double at = 0;
        std::shared_ptr<Tween> tween;
        std::function<void()> callback;
        bool done = false;
    };
    bool Editable(const char* what) const;
    void Place(Item item);

    std::vector<Item> items;  // ordered by start time, then by when they were added
    double lastInsert = 0;
};

}  // namespace snackboard
