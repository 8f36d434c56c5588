/*
 * Runs the preset browser, a panel that filters presets by category and search text, recalls and
 * stars them, and lists presets that sound similar. A change of filter goes through refreshList,
 * which fills the list and then updates the similar presets. These are worked out from the list's
 * cursor, or from the current preset when there is no cursor. While the browser is open, a timer
 * compares the library with the last state seen and updates only what differs. The browser's own
 * recalls and star clicks record that state themselves, so the timer does not handle them twice.
 */
#include "editor/PresetBrowser.h"

#include "editor/PresetFilter.h"
#include "style/Fonts.h"
#include "style/Palette.h"
#include "timbre/FactoryTimbre.h"

namespace
{
// Also the divisor in timerCallback: every tenth tick, about once a second, looks for changes to
// the library's data.
constexpr int kTimerHz = 10;
constexpr int kPageRows = 10;
} // namespace

PresetBrowser::PresetBrowser (presets::PresetLibrary& presetLibrary,
                              std::function<void (int index)> recallCallback)
    : library (presetLibrary)
    , recallPreset (std::move (recallCallback))
    , list (presetLibrary)
    , similar (presetLibrary)
{
    setComponentID ("presetBrowser");
    setWantsKeyboardFocus (true);

    title.setText ("PRESETS", juce::dontSendNotification);
    title.setFont (velmoraFont (14.0f, true));
    title.setColour (juce::Label::textColourId, palette::kHeading);
    addAndMakeVisible (title);

    searchField.setComponentID ("browserSearch");
    searchField.setTitle ("Search presets");
    searchField.setTextToShowWhenEmpty ("Search names and categories", palette::kLabelText);
    searchField.setFont (velmoraFont (14.0f));
    searchField.setIndents (8, 5);
    searchField.onTextChange = [this] { refreshList(); };
    // A key listener is asked before the text editor handles the key, which lets the arrows,
    // Return and Escape control the browser while the user types.
    searchField.addKeyListener (this);
    addAndMakeVisible (searchField);

    countLabel.setFont (velmoraFont (12.0f));
    countLabel.setColour (juce::Label::textColourId, palette::kLabelText);
    countLabel.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (countLabel);

    closeButton.setComponentID ("browserClose");
    closeButton.setTitle ("Close the browser");
    closeButton.setButtonText ("Close");
    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);

    categories.onCategoryChosen = [this] (const juce::String&)
    {
        refreshList();
        focusSearchField();
    };
    addAndMakeVisible (categories);

    list.onRecall = [this] (int index) { recall (index); };
    list.onStarClicked = [this] (int index) { toggleFavorite (index); };
    list.onCursorMoved = [this] (int) { updateSimilar(); };
    addAndMakeVisible (list);

    similar.onRecall = [this] (int index) { recall (index); };
    addAndMakeVisible (similar);

    // While closed nothing shows the neighbours; open() works them out afresh.
    timbreCache.onFeaturesReady = [this]
    {
        if (isVisible())
            updateSimilar();
    };

    // Setting the size runs resized, so it comes after the child components have been added and
    // set up.
    setSize (kWidth, kHeight);
    refreshList();
}

PresetBrowser::~PresetBrowser()
{
    searchField.removeKeyListener (this);
    stopTimer();
}

// Brings the library up to date before recording the state for the timer, so the first tick has no
// old differences to act on. The panel is made visible before the focus is requested, because
// focusSearchField does nothing while the field is not showing.
void PresetBrowser::open()
{
    // What another instance sharing the data folder saved or starred shows at once.
    if (library.refreshIfChanged() && onFavoritesChanged)
        onFavoritesChanged();

    setVisible (true);
    toFront (false);
    lastCurrent = library.getCurrentPresetIndex();
    lastUserPresets = library.getUserPresetsGeneration();
    lastFavorites = library.getFavoriteIds();
    refreshList();
    list.setCursorPreset (library.getCurrentPresetIndex());
    measureUserPresets();
    updateSimilar();
    startTimerHz (kTimerHz);

    focusSearchField();
}

void PresetBrowser::focusSearchField()
{
    // Only a component on the screen can take the keyboard focus.
    if (searchField.isShowing())
        searchField.grabKeyboardFocus();
}

// The search text and category are kept, so the next open shows the same selection. Polling stops
// until then.
void PresetBrowser::close()
{
    stopTimer();
    setVisible (false);

    if (onClosed)
        onClosed();
}

void PresetBrowser::setCategory (const juce::String& category)
{
    categories.setCategory (category);
    refreshList();
}

void PresetBrowser::setSearchText (const juce::String& text)
{
    // Passing false suppresses the change message, so onTextChange does not run and the list has
    // to be refreshed here.
    searchField.setText (text, false);
    refreshList();
}

void PresetBrowser::refreshList()
{
    list.setPresets (
        PresetFilter::matching (library, categories.getCategory(), searchField.getText()));
    const auto n = (int) list.getPresets().size();
    countLabel.setText (juce::String (n) + (n == 1 ? " preset" : " presets"),
                        juce::dontSendNotification);
    updateSimilar();
}

// Returns true when the key was used. Combinations with Command or Alt are passed on, so shortcuts
// outside the browser keep working; Shift is not excluded, as capitals need it.
bool PresetBrowser::handleKey (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    if (mods.isCommandDown() || mods.isAltDown())
        return false;

    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
    {
        list.moveCursor (key.isKeyCode (juce::KeyPress::upKey) ? -1 : 1);
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::pageUpKey) || key.isKeyCode (juce::KeyPress::pageDownKey))
    {
        list.moveCursor (key.isKeyCode (juce::KeyPress::pageUpKey) ? -kPageRows : kPageRows);
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        // Return is consumed even without a cursor row; it just recalls nothing. A recall leaves
        // the browser open.
        if (const int index = list.getCursorPreset(); index >= 0)
            recall (index);

        return true;
    }

    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        close();
        return true;
    }

    const auto c = key.getTextCharacter();

    // A printable character typed while the focus is elsewhere in the browser starts or continues
    // a search: it is added at the end of the text and the focus moves there. When the field
    // already has the focus, the character is left to the field.
    if (c >= ' ' && !searchField.hasKeyboardFocus (false))
    {
        focusSearchField();
        searchField.moveCaretToEnd();
        searchField.insertTextAtCaret (juce::String::charToString (c));
        refreshList();
        return true;
    }

    return false;
}

bool PresetBrowser::keyPressed (const juce::KeyPress& key)
{
    return handleKey (key);
}

bool PresetBrowser::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // The search field types everything else itself.
    const bool navigation =
        key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey) ||
        key.isKeyCode (juce::KeyPress::pageUpKey) || key.isKeyCode (juce::KeyPress::pageDownKey) ||
        key.isKeyCode (juce::KeyPress::returnKey) || key.isKeyCode (juce::KeyPress::escapeKey);
    // False for other keys lets the editor insert characters, move its caret and delete text as
    // usual.
    return navigation && handleKey (key);
}

void PresetBrowser::recall (int index)
{
    if (index < 0 || index >= library.getNumPresets())
        return;

    recallPreset (index);
    // Recorded here so that the next tick does not take this recall for a change made elsewhere.
    lastCurrent = library.getCurrentPresetIndex();
    list.setCursorPreset (index);
    list.getListBox().repaint();
    updateSimilar();
}

void PresetBrowser::toggleFavorite (int index)
{
    if (index < 0 || index >= library.getNumPresets())
        return;

    library.toggleFavorite (index);
    lastFavorites = library.getFavoriteIds();

    if (onFavoritesChanged)
        onFavoritesChanged();

    // Under the favourites category a star click changes which rows belong in the list, so it is
    // filtered again. Elsewhere only the star's look changes and a repaint is enough.
    if (categories.getCategory() == PresetFilter::kFavourites)
        refreshList();
    else
        list.getListBox().repaint();
}

// Asks the cache for the sound features of the user presets' files. Results arrive through
// onFeaturesReady, which updates the similar presets if the browser is visible.
void PresetBrowser::measureUserPresets()
{
    std::vector<juce::File> files;

    for (const auto& p : library.getUserPresets())
        files.push_back (p.file);

    if (!files.empty())
        timbreCache.request (files);
}

void PresetBrowser::updateSimilar()
{
    int reference = list.getCursorPreset();

    if (reference < 0)
        reference = library.getCurrentPresetIndex();

    if (reference < 0 || reference >= library.getNumPresets())
    {
        similar.setNeighbours (-1, {}, "Choose a preset to see its neighbours.");
        return;
    }

    auto candidates = timbre::factoryCandidates();
    const auto& users = library.getUserPresets();

    // User presets that are not measured yet are left out. The index is rebuilt from the position,
    // so the third user preset (i = 2) becomes kNumFactoryPresets + 2, which matches the library's
    // numbering.
    for (size_t i = 0; i < users.size(); ++i)
        if (const auto features = timbreCache.find (users[i].file))
            candidates.push_back ({ presets::kNumFactoryPresets + (int) i, *features });

    const auto found =
        std::find_if (candidates.begin(), candidates.end(),
                      [reference] (const timbre::Candidate& c) { return c.index == reference; });

    // The reference itself has no features yet. The message stays until a later update finds them
    // in the cache.
    if (found == candidates.end())
    {
        similar.setNeighbours (reference, {}, "Measuring its sound...");
        return;
    }

    similar.setNeighbours (reference, timbre::factoryTimbreSpace().nearest (
                                          found->features, reference, candidates, kNumSimilar));
}

void PresetBrowser::timerCallback()
{
    ++ticks;

    // The modulo is tested first, so the library is asked only on every tenth tick. This step
    // precedes the comparisons below, so whatever it brings in is shown in the same tick.
    if (ticks % kTimerHz == 0 && library.refreshIfChanged() && onFavoritesChanged)
        onFavoritesChanged();

    // The generation number also reveals saves and deletes made through the same library outside
    // the browser. New files need measuring too, so both steps run.
    if (library.getUserPresetsGeneration() != lastUserPresets)
    {
        lastUserPresets = library.getUserPresetsGeneration();
        refreshList();
        measureUserPresets();
    }

    if (library.getFavoriteIds() != lastFavorites)
    {
        lastFavorites = library.getFavoriteIds();

        if (categories.getCategory() == PresetFilter::kFavourites)
            refreshList();
        else
            list.getListBox().repaint();
    }

    if (const int current = library.getCurrentPresetIndex(); current != lastCurrent)
    {
        lastCurrent = current;
        list.setCursorPreset (current);
        list.getListBox().repaint();
        updateSimilar();
    }
}

void PresetBrowser::paint (juce::Graphics& g)
{
    // The half-pixel inset centres the one-pixel border on whole pixels, which keeps it sharp and
    // inside the panel.
    const auto area = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (palette::kBackground);
    g.fillRoundedRectangle (area, 8.0f);
    g.setColour (palette::kPanelBorder);
    g.drawRoundedRectangle (area, 8.0f, 1.0f);

    // Rules between the three columns.
    g.setColour (palette::kPanelBorder.withAlpha (0.8f));
    // The rules sit in the gaps left by resized: categories end at 152 with a rule at 157 before
    // the list at 164, and the list ends at 644 with a rule at 651 before the similar presets at
    // 660.
    g.fillRect (categories.getRight() + 5, categories.getY(), 1, categories.getHeight());
    g.fillRect (list.getRight() + 7, list.getY(), 1, list.getHeight());
    g.setColour (palette::kAccent.withAlpha (0.55f));
    g.fillRect (12.0f, 42.0f, (float) getWidth() - 24.0f, 1.5f);
}

void PresetBrowser::resized()
{
    title.setBounds (12, 8, 110, 26);
    searchField.setBounds (130, 8, 420, 26);
    countLabel.setBounds (560, 8, 120, 26);
    closeButton.setBounds (getWidth() - 76, 8, 64, 26);

    const int top = 50;
    // The columns leave 50 pixels above for the title row and 10 below. The last column takes the
    // remaining width less a 12-pixel right margin (660 + 12 = 672), the same margin as the Close
    // button's (76 - 64).
    const int height = getHeight() - top - 10;
    categories.setBounds (12, top, 140, height);
    list.setBounds (164, top, 480, height);
    similar.setBounds (660, top, getWidth() - 672, height);
}
