#pragma once

#include "engine/Tuning.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <vector>

// The processor's microtuning: the texts of the loaded Scala scale and keyboard
// map, and the table of note frequencies the voices read. Everything but
// getTable() is for the message thread. The audio thread reads the table
// through an atomic pointer; a replaced table is kept until the processor goes,
// so a note starting on the audio thread never reads freed memory (a table is
// under 1 kB, and tunings change only when the musician loads one).
class ProcessorTuning
{
public:
    // Loads a scale and an optional keyboard map (empty text: the default map).
    // Returns "" when the tuning is in use, else why nothing changed.
    juce::String load (const juce::String& scaleText, const juce::String& mapText);

    // Back to standard tuning.
    void reset();

    bool isActive() const { return scaleText.isNotEmpty(); }
    const juce::String& getScaleText() const { return scaleText; }
    const juce::String& getMapText() const { return mapText; }

    // The scale's description line ("" for standard tuning; a scale without
    // one is named "Scala scale").
    const juce::String& getDescription() const { return description; }

    // nullptr while standard tuning is in use.
    const std::atomic<const tuning::Table*>& getTable() const { return table; }

    // Reads a .scl or .kbm file: only a regular file of at most 64 kB. Returns
    // "" and sets `text`, else why the file was not read.
    static juce::String readFile (const juce::File& file, juce::String& text);

private:
    juce::String scaleText, mapText, description;
    std::atomic<const tuning::Table*> table { nullptr };
    std::vector<std::unique_ptr<tuning::Table>> tables;
};
