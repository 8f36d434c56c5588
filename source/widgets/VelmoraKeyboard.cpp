#include "widgets/VelmoraKeyboard.h"

#include "style/Fonts.h"
#include "style/Palette.h"
#include "style/VelmoraLookAndFeel.h"

#include <cmath>

namespace
{
constexpr int kMidiChannel = 1;
constexpr float kBlackKeyWidthRatio = 0.62f;  // of the white-key pitch
constexpr float kBlackKeyHeightRatio = 0.62f; // of the keyboard height
constexpr float kKeyCornerSize = 3.0f;
constexpr float kLitThreshold = 0.01f;
constexpr float kStripHeightRatio = 0.25f; // highlight strip on lit keys, of the key height
constexpr int kAnimationHz = 60;
constexpr int kIdlePollMs = 50; // how soon a dark keyboard notices a note from MIDI input

// A key is repainted once its light has moved by this much since it was last painted,
// or when it goes dark, lights up or its light pool appears or goes. On a key's
// largest colour slope (a black key's lower half with its highlight strip) that is a
// step of about six levels of an 8-bit channel, on a white key two or three. The
// slow pulse of a held key then repaints every second or third tick, the rise and
// the start of the fade every tick; this halves the animation's drawing.
constexpr float kVisibleGlowStep = 0.02f;

bool lookChanged (float painted, float now) noexcept
{
    return std::abs (now - painted) >= kVisibleGlowStep || ((painted == 0.0f) != (now == 0.0f)) ||
           ((painted > kLitThreshold) != (now > kLitThreshold));
}
const juce::Colour kOctaveLabelGrey { 0xff55555f };

bool isBlackNote (int note) noexcept
{
    switch (note % 12)
    {
        case 1:
        case 3:
        case 6:
        case 8:
        case 10:
            return true;
        default:
            return false;
    }
}

// For a white note, its key index counted from note 36; for a black note, the index
// of the white key above it, whose left border is the black key's centre line.
int whiteKeysBelow (int note) noexcept
{
    int count = 0;

    for (int n = VelmoraKeyboard::kLowestNote; n < note; ++n)
        if (!isBlackNote (n))
            ++count;

    return count;
}

int whiteNoteAtIndex (int index) noexcept
{
    static const auto notes = []
    {
        std::array<int, VelmoraKeyboard::kNumWhiteKeys> table {};
        int i = 0;

        for (int n = VelmoraKeyboard::kLowestNote; n <= VelmoraKeyboard::kHighestNote; ++n)
            if (!isBlackNote (n))
                table[(size_t) i++] = n;

        return table;
    }();

    return notes[(size_t) index];
}

bool isValidNote (int note) noexcept
{
    return note >= 0 && note < 128;
}
} // namespace

VelmoraKeyboard::VelmoraKeyboard (juce::MidiKeyboardState& state)
    : keyboardState (state)
{
    setName ("velmoraKeyboard");

    for (auto& held : keyHeld)
        held.store (false);

    for (auto& level : keyLevel)
        level.store (0.0f);

    keyGlow.fill (0.0f);
    paintedGlow.fill (0.0f);
    mouseNote = -1;

    keyboardState.addListener (this);
    ticker.start (kIdlePollMs);
}

VelmoraKeyboard::~VelmoraKeyboard()
{
    ticker.stop();
    releaseMouseNote();
    keyboardState.removeListener (this);
}

int VelmoraKeyboard::noteAtPosition (juce::Point<float> p) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (p.x < 0.0f || p.y < 0.0f || p.x >= w || p.y >= h)
        return -1;

    const float wW = whiteKeyWidth();

    if (p.y < kBlackKeyHeightRatio * h)
    {
        const float halfWidth = 0.5f * kBlackKeyWidthRatio * wW;

        for (int n = kLowestNote + 1; n < kHighestNote; ++n)
            if (isBlackNote (n) && std::abs (p.x - (float) whiteKeysBelow (n) * wW) <= halfWidth)
                return n;
    }

    return whiteNoteAtIndex (juce::jlimit (0, kNumWhiteKeys - 1, (int) (p.x / wW)));
}

void VelmoraKeyboard::playMouseNote (int note, float velocity)
{
    if (note == mouseNote)
        return;

    if (mouseNote >= 0)
        keyboardState.noteOff (kMidiChannel, mouseNote, 0.0f);

    mouseNote = note;

    if (note >= 0)
        keyboardState.noteOn (kMidiChannel, note, velocity);
}

void VelmoraKeyboard::releaseMouseNote()
{
    if (mouseNote >= 0)
        keyboardState.noteOff (kMidiChannel, mouseNote, 0.0f);

    mouseNote = -1;
}

bool VelmoraKeyboard::isKeyHeld (int note) const
{
    return isValidNote (note) && keyHeld[(size_t) note].load();
}

float VelmoraKeyboard::getKeyGlow (int note) const
{
    return isValidNote (note) ? keyGlow[(size_t) note] : 0.0f;
}

float VelmoraKeyboard::velocityAtHeight (float y) const noexcept
{
    const int h = getHeight();
    const float r = y / (h < 2 ? 1.0f : (float) h);
    return r < 0.0f ? 0.45f : 0.45f + 0.55f * juce::jmin (r, 1.0f);
}

void VelmoraKeyboard::playAt (juce::Point<float> p)
{
    const int note = noteAtPosition (p);
    playMouseNote (note, velocityAtHeight (p.y));
}

void VelmoraKeyboard::mouseDown (const juce::MouseEvent& e)
{
    mouseIsDown = true;
    playAt (e.position);
}

void VelmoraKeyboard::mouseDrag (const juce::MouseEvent& e)
{
    if (mouseIsDown)
        playAt (e.position);
}

void VelmoraKeyboard::mouseUp (const juce::MouseEvent&)
{
    mouseIsDown = false;
    releaseMouseNote();
}

void VelmoraKeyboard::handleNoteOn (juce::MidiKeyboardState*, int, int midiNoteNumber,
                                    float velocity)
{
    if (!isValidNote (midiNoteNumber))
        return;

    keyHeld[(size_t) midiNoteNumber].store (true);
    keyLevel[(size_t) midiNoteNumber].store (
        velocity < 0.0f ? 0.35f : 0.35f + 0.65f * juce::jmin (velocity, 1.0f));
    noteArrived.store (true);

    // A note played on the message thread (mouse, computer keyboard) lights at once;
    // one from the audio thread is picked up by the idle poll, since starting a timer
    // takes a lock.
    if (juce::MessageManager::existsAndIsCurrentThread() && !animating)
        startAnimation();
}

void VelmoraKeyboard::computerKeyNoteOn (int note, float velocity)
{
    if (isValidNote (note))
        keyboardState.noteOn (kMidiChannel, note, velocity);
}

void VelmoraKeyboard::computerKeyNoteOff (int note)
{
    if (isValidNote (note))
        keyboardState.noteOff (kMidiChannel, note, 0.0f);
}

void VelmoraKeyboard::showNotice (const juce::String& text)
{
    notice = text;
    repaint (getNoticeArea());
    noticeClearer.startTimer (kNoticeMilliseconds);
}

juce::Rectangle<int> VelmoraKeyboard::getNoticeArea() const
{
    // Over the highest white keys, below the black keys' ends, where a glance finds it.
    const int w = juce::jmin (getWidth(), 110);
    const int h = juce::jmin (getHeight(), 22);
    return { getWidth() - w - 4, juce::jmax (0, (int) (0.62f * (float) getHeight()) - h), w, h };
}

void VelmoraKeyboard::startAnimation()
{
    animating = true;
    ticker.start (1000 / kAnimationHz);
}

void VelmoraKeyboard::stopAnimation()
{
    animating = false;
    ticker.start (kIdlePollMs);
}

void VelmoraKeyboard::handleNoteOff (juce::MidiKeyboardState*, int, int midiNoteNumber, float)
{
    if (isValidNote (midiNoteNumber))
        keyHeld[(size_t) midiNoteNumber].store (false);
}

void VelmoraKeyboard::timerCallback()
{
    if (!animating)
    {
        if (!noteArrived.exchange (false))
            return;

        startAnimation();
    }

    noteArrived.store (false);

    // About one pulse a second at 60 ticks a second: 0.11 rad per tick.
    glowPhase += 0.11f;
    const float pulse = std::sin (glowPhase);
    bool anyLitOrHeld = false;

    for (int n = kLowestNote; n <= kHighestNote; ++n)
    {
        auto& glow = keyGlow[(size_t) n];
        const bool held = keyHeld[(size_t) n].load();

        if (held)
        {
            const float target = keyLevel[(size_t) n].load() * (0.82f + 0.18f * pulse);
            glow += (target - glow) * 0.45f;
        }
        else
        {
            glow *= 0.9f;

            if (glow < 0.004f)
                glow = 0.0f;
        }

        anyLitOrHeld = anyLitOrHeld || held || glow > 0.0f;

        if (lookChanged (paintedGlow[(size_t) n], glow))
        {
            paintedGlow[(size_t) n] = glow;

            for (const auto& area : getLightArea (n))
                repaint (area);
        }
    }

    if (!anyLitOrHeld)
        stopAnimation();
}

juce::Rectangle<float> VelmoraKeyboard::keyRectangle (int note) const
{
    const float wW = whiteKeyWidth();
    const auto h = (float) getHeight();

    if (isBlackNote (note))
    {
        const float keyWidth = kBlackKeyWidthRatio * wW;
        return { (float) whiteKeysBelow (note) * wW - 0.5f * keyWidth, 0.0f, keyWidth,
                 kBlackKeyHeightRatio * h };
    }

    return { (float) whiteKeysBelow (note) * wW + 0.5f, 0.0f, wW - 1.0f, h };
}

juce::Rectangle<float> VelmoraKeyboard::lightPool (int note) const
{
    // A soft amber pool along the top edge behind the key, centred on its centre line.
    const float wW = whiteKeyWidth();
    const float poolWidth = 2.6f * wW;
    const float poolHeight = 0.64f * poolWidth;
    const float x = isBlackNote (note) ? (float) whiteKeysBelow (note) * wW
                                       : ((float) whiteKeysBelow (note) + 0.5f) * wW;
    return { x - 0.5f * poolWidth, -0.5f * poolHeight, poolWidth, poolHeight };
}

juce::RectangleList<int> VelmoraKeyboard::getLightArea (int note) const
{
    juce::RectangleList<int> area;

    if (note < kLowestNote || note > kHighestNote)
        return area;

    // One pixel of margin round each shape covers its anti-aliased edge.
    const auto bounds = getLocalBounds();
    area.add (
        keyRectangle (note).getSmallestIntegerContainer().expanded (1).getIntersection (bounds));

    // The pool lies behind the opaque keys and shows only in the gaps between white
    // keys and round their top corners, and only where no black key covers the gap
    // (between E and F, B and C, and at the two ends): those strips are its area.
    const auto pool = lightPool (note);
    const float wW = whiteKeyWidth();
    const int firstBorder = juce::jmax (0, (int) std::ceil (pool.getX() / wW));
    const int lastBorder = juce::jmin (kNumWhiteKeys, (int) std::floor (pool.getRight() / wW));

    for (int border = firstBorder; border <= lastBorder; ++border)
    {
        const bool coveredByBlackKey =
            border > 0 && border < kNumWhiteKeys && isBlackNote (whiteNoteAtIndex (border - 1) + 1);

        if (coveredByBlackKey)
            continue;

        const float x = (float) border * wW;
        const juce::Rectangle<float> strip (x - kKeyCornerSize - 0.5f, pool.getY(),
                                            2.0f * kKeyCornerSize + 1.0f, pool.getHeight());
        area.add (strip.getSmallestIntegerContainer().expanded (1).getIntersection (bounds));
    }

    return area;
}

void VelmoraKeyboard::paint (juce::Graphics& g)
{
    const float wW = whiteKeyWidth();
    const auto h = (float) getHeight();

    // The animation repaints single keys: shapes outside the area being painted are
    // skipped, which leaves the pixels inside it exactly as a full paint makes them.
    paintLightPools (g, wW);
    paintWhiteKeys (g, wW, h);
    paintBlackKeys (g, wW, h);
    paintNotice (g);
}

void VelmoraKeyboard::paintNotice (juce::Graphics& g) const
{
    if (notice.isEmpty())
        return;

    const auto area = getNoticeArea().toFloat();

    if (!g.getClipBounds().toFloat().intersects (area))
        return;

    g.setColour (palette::kBackground.withAlpha (0.85f));
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (palette::kAccent);
    g.drawRoundedRectangle (area.reduced (0.5f), 4.0f, 1.0f);
    g.setFont (VelmoraLookAndFeel::fontFor (*this, 12.0f, true));
    g.drawText (notice, area, juce::Justification::centred, true);
}

void VelmoraKeyboard::paintLightPools (juce::Graphics& g, float wW) const
{
    // A soft amber pool along the top edge behind each lit key; the keys cover most
    // of it, so it shows in the gaps between them.
    juce::ignoreUnused (wW);
    const auto clip = g.getClipBounds().toFloat();

    for (int n = kLowestNote; n <= kHighestNote; ++n)
    {
        const float glow = keyGlow[(size_t) n];

        if (glow <= kLitThreshold)
            continue;

        const auto pool = lightPool (n);

        if (!clip.intersects (pool.expanded (1.0f)))
            continue;

        g.setColour (palette::kAccent.withAlpha (0.16f * glow));
        g.fillEllipse (pool);
    }
}

void VelmoraKeyboard::paintWhiteKeys (juce::Graphics& g, float wW, float h) const
{
    g.setFont (VelmoraLookAndFeel::fontFor (*this, 10.0f, true));
    const auto clip = g.getClipBounds().toFloat();

    for (int i = 0; i < kNumWhiteKeys; ++i)
    {
        const int n = whiteNoteAtIndex (i);
        const float glow = keyGlow[(size_t) n];
        const juce::Rectangle<float> key ((float) i * wW + 0.5f, 0.0f, wW - 1.0f, h);

        if (!clip.intersects (key.expanded (1.0f)))
            continue;

        const auto top = palette::kWhiteKey.interpolatedWith (palette::kAccent, 0.55f * glow);
        const auto bottom =
            palette::kWhiteKeyEdge.interpolatedWith (palette::kAccent, 0.95f * glow);
        g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, h, false));
        g.fillRoundedRectangle (key, kKeyCornerSize);
        g.setColour (palette::kPanelBorder);
        g.drawRoundedRectangle (key, kKeyCornerSize, 1.0f);

        if (glow > kLitThreshold)
        {
            const float stripTop = kBlackKeyHeightRatio * h;
            g.setColour (juce::Colours::white.withAlpha (0.35f * glow));
            g.fillRoundedRectangle (key.getX() + 3.0f, stripTop,
                                    juce::jmax (0.0f, key.getWidth() - 6.0f), kStripHeightRatio * h,
                                    3.0f);
        }

        if (n % 12 == 0)
        {
            g.setColour (kOctaveLabelGrey.interpolatedWith (palette::kBackground, glow));
            g.drawText ("C" + juce::String (n / 12 - 1),
                        juce::Rectangle<float> (key.getX(), h - 16.0f, wW - 1.0f, 14.0f),
                        juce::Justification::centred, true);
        }
    }
}

void VelmoraKeyboard::paintBlackKeys (juce::Graphics& g, float wW, float h) const
{
    const float keyWidth = kBlackKeyWidthRatio * wW;
    const float keyHeight = kBlackKeyHeightRatio * h;
    const auto clip = g.getClipBounds().toFloat();

    for (int n = kLowestNote + 1; n < kHighestNote; ++n)
    {
        if (!isBlackNote (n))
            continue;

        const float glow = keyGlow[(size_t) n];
        const juce::Rectangle<float> key ((float) whiteKeysBelow (n) * wW - 0.5f * keyWidth, 0.0f,
                                          keyWidth, keyHeight);

        if (!clip.intersects (key.expanded (1.0f)))
            continue;

        const auto top = palette::kBlackKeyTop.interpolatedWith (palette::kAccent, 0.85f * glow);
        const auto bottom = palette::kBlackKey.interpolatedWith (palette::kAccent, 0.65f * glow);
        g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, keyHeight, false));
        g.fillRoundedRectangle (key, kKeyCornerSize);
        g.setColour (palette::kBackground);
        g.drawRoundedRectangle (key, kKeyCornerSize, 1.0f);

        if (glow > kLitThreshold)
        {
            g.setColour (juce::Colours::white.withAlpha (0.3f * glow));
            g.fillRoundedRectangle (key.getX() + 2.5f, 0.66f * keyHeight,
                                    juce::jmax (0.0f, keyWidth - 5.0f),
                                    kStripHeightRatio * keyHeight, 2.5f);
        }
        else
        {
            // An unlit black key carries a faint blue sheen near its top.
            g.setColour (palette::kModulatorFill.withAlpha (0.35f));
            g.fillRect (key.getX() + 2.0f, 2.0f, keyWidth - 4.0f, 2.0f);
        }
    }
}
