/*
 * Turns finished parameter gestures and whole recorded changes into steps that can be undone and
 * redone. Gestures arrive through the listener callback, other changes through record(), and both
 * end in push(). Steps before position are done and those from it on are undone, so undo() and
 * redo() move position and replay one step through apply(). The muted counter keeps gestures made
 * during a recorded, ignored or replayed change from becoming steps of their own.
 */
#include "editing/EditHistory.h"

EditHistory::EditHistory (juce::AudioProcessor& processor)
    : parameters (processor.getParameters())
    , gestureStart ((size_t) parameters.size(), 0.0f)
    , gestureOpen ((size_t) parameters.size(), false)
{
    for (auto* p : parameters)
        p->addListener (this);
}

EditHistory::~EditHistory()
{
    for (auto* p : parameters)
        p->removeListener (this);
}

void EditHistory::setContext (Context newContext)
{
    context = std::move (newContext);
}

std::vector<float> EditHistory::currentValues() const
{
    std::vector<float> values;
    values.reserve ((size_t) parameters.size());

    for (auto* p : parameters)
        values.push_back (p->getValue());

    return values;
}

void EditHistory::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    // Gestures come from the editor and the controllers, on the message thread.
    if (muted > 0 || parameterIndex < 0 || parameterIndex >= parameters.size())
        return;

    const auto i = (size_t) parameterIndex;

    if (gestureIsStarting)
    {
        // The value at the start is kept per parameter, so overlapping gestures on different
        // parameters don't mix.
        gestureStart[i] = parameters[parameterIndex]->getValue();
        gestureOpen[i] = true;
        return;
    }

    // An end without a noted start, as when the gesture began while muted or before clear(), makes
    // no step.
    if (!gestureOpen[i])
        return;

    gestureOpen[i] = false;
    const float after = parameters[parameterIndex]->getValue();

    // A knob dragged away and back to its starting value makes no step.
    if (after != gestureStart[i])
    {
        Step step;
        step.changes.push_back ({ parameterIndex, gestureStart[i], after });
        push (std::move (step));
    }
}

void EditHistory::record (const std::function<void()>& change)
{
    const auto before = currentValues();
    Step step;

    if (context.capture)
    {
        step.hasContext = true;
        step.contextBefore = context.capture();
    }

    // Muting matters here: a gesture inside change would otherwise push its own step beside this
    // one.
    ignore (change);

    const auto after = currentValues();

    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            step.changes.push_back ({ (int) i, before[i], after[i] });

    if (step.hasContext)
        step.contextAfter = context.capture();

    // A change that changed nothing (the same preset recalled untouched) is no step.
    if (step.changes.empty() && (!step.hasContext || step.contextBefore == step.contextAfter))
        return;

    push (std::move (step));
}

void EditHistory::ignore (const std::function<void()>& change)
{
    // A counter rather than a flag lets calls nest: an inner ignore() ending inside record()
    // leaves the outer one muted.
    ++muted;
    change();
    --muted;
}

void EditHistory::push (Step step)
{
    // A new edit ends the redo branch.
    steps.erase (steps.begin() + position, steps.end());
    // With 5 steps and position 3, steps 3 and 4 are erased, the new one becomes step 3 and
    // position ends at 4.
    steps.push_back (std::move (step));

    // The 101st step pushes out the oldest, which can then no longer be undone.
    while ((int) steps.size() > kMaxSteps)
        steps.pop_front();

    position = (int) steps.size();
}

void EditHistory::apply (const Step& step, bool forward)
{
    ignore (
        [&]
        {
            // The host sees an undo like any edit: as a gesture per parameter.
            for (const auto& c : step.changes)
            {
                auto* p = parameters[c.index];
                p->beginChangeGesture();
                p->setValueNotifyingHost (forward ? c.after : c.before);
                p->endChangeGesture();
            }

            // The context is restored after the parameters and still muted, so gestures made by
            // the restore are not recorded.
            if (step.hasContext && context.restore)
                context.restore (forward ? step.contextAfter : step.contextBefore);
        });
}

bool EditHistory::undo()
{
    if (!canUndo())
        return false;

    // Position moves first because the last done step sits just before it: from 3, undo() applies
    // steps[2]. redo() applies steps[2] before moving back to 3.
    --position;
    apply (steps[(size_t) position], false);
    return true;
}

bool EditHistory::redo()
{
    if (!canRedo())
        return false;

    apply (steps[(size_t) position], true);
    ++position;
    return true;
}

void EditHistory::clear()
{
    steps.clear();
    position = 0;
    // A gesture still open is forgotten, so its end makes no step in the emptied history.
    std::fill (gestureOpen.begin(), gestureOpen.end(), false);
}
