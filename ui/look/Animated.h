#pragma once

namespace solvantrix
{
/** A view, meter or panel the editor's timer ticks. `tick` reads what the picture depends on, keeps
    the values and repaints only when one of them changed (NaN always counts as a change); `paint`
    draws the kept values. No view has a timer of its own. */
struct Animated
{
    virtual ~Animated() = default;
    virtual void tick() = 0;
};
} // namespace solvantrix
