#pragma once

#include "engine/Tuning.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// The processor's microtuning: the texts of the loaded Scala scale and keyboard
// map, and the table of note frequencies the voices read. Everything but
// getTable() and AudioBlock is for the message thread. The audio thread reads
// the table through an atomic pointer, only inside an AudioBlock scope; a
// replaced table is freed by a later load or reset once every block that was
// running when it was replaced has ended, so a note starting on the audio
// thread never reads freed memory, and replaced tables do not pile up.
class ProcessorTuning
{
public:
    ProcessorTuning() = default;
    ~ProcessorTuning();

    // Marks one audio block, the only stretch in which the audio thread may
    // read the table. Two atomic counters, no lock and no allocation.
    class AudioBlock
    {
    public:
        explicit AudioBlock (ProcessorTuning& t) noexcept;
        ~AudioBlock();
        AudioBlock (const AudioBlock&) = delete;
        AudioBlock& operator= (const AudioBlock&) = delete;

    private:
        ProcessorTuning& tuning;
    };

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

    // Replaced tables not yet freed (an audio block was running when they
    // were replaced, and no load or reset has come since it ended).
    int getNumRetiredTables() const { return (int) retired.size(); }

private:
    // A replaced table and the number of audio blocks started when it was
    // replaced: it is freed once that many blocks have ended.
    struct Retired
    {
        std::unique_ptr<tuning::Table> table;
        std::uint64_t blocksStartedThen = 0;
    };

    // Puts next in use (nullptr: standard tuning) and retires the current one.
    void replaceTable (std::unique_ptr<tuning::Table> next);
    void freeRetiredTables();

    juce::String scaleText, mapText, description;
    std::atomic<const tuning::Table*> table { nullptr };
    std::unique_ptr<tuning::Table> current;
    std::vector<Retired> retired;
    std::atomic<std::uint64_t> blocksStarted { 0 };
    std::atomic<std::uint64_t> blocksEnded { 0 };
};
