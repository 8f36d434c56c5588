/*
 * Reads musical scales and keyboard maps from text and turns a pair of them into a frequency for
 * each key. The two parsers check the text, cut it into lines and validate each value; buildTable
 * then takes a key through the map to a scale degree, the degree to cents, and the cents to hertz
 * relative to a reference note. Parsers and builder share one convention: an empty string means
 * success, anything else is a message for the user. The output argument is assigned only as the
 * last step, so a failure leaves the caller's old value intact.
 */
#include "engine/Tuning.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace tuning
{
namespace
{
// True when `text` is well-formed UTF-8 without overlong forms, surrogates or
// code points above U+10FFFF.
bool isValidUtf8 (std::string_view text)
{
    std::size_t i = 0;

    while (i < text.size())
    {
        const auto c = (unsigned char) text[i];
        int extra = 0;
        std::uint32_t cp = 0;

        if (c < 0x80)
        {
            ++i;
            continue;
        }
        // The lead byte's high bits give the number of continuation bytes, and its remaining bits
        // start the code point. A stray continuation byte or a lead of 0xF8 and above fits no
        // pattern and is refused.
        if ((c & 0xe0) == 0xc0)
        {
            extra = 1;
            cp = c & 0x1f;
        }
        else if ((c & 0xf0) == 0xe0)
        {
            extra = 2;
            cp = c & 0x0f;
        }
        else if ((c & 0xf8) == 0xf0)
        {
            extra = 3;
            cp = c & 0x07;
        }
        else
            return false;

        // The last continuation byte sits at i + extra, so that index must lie inside the text
        // before the loop reads it.
        if (i + (std::size_t) extra >= text.size())
            return false;

        for (int k = 1; k <= extra; ++k)
        {
            const auto d = (unsigned char) text[i + (std::size_t) k];
            if ((d & 0xc0) != 0x80)
                return false;
            // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 × 64 + 0x29
            // = 0xE9.
            cp = (cp << 6) | (d & 0x3f);
        }

        // Indexed by the number of continuation bytes. A smaller code point would have fitted a
        // shorter form: C0 80 decodes to 0, below 0x80, and is refused.
        static constexpr std::uint32_t kSmallest[] = { 0, 0x80, 0x800, 0x10000 };
        if (cp < kSmallest[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
            return false;

        i += (std::size_t) extra + 1;
    }

    return true;
}

// Returns a view into the same characters, not a copy; a blank input gives an empty view, which
// callers use as their test for blank lines.
std::string_view trim (std::string_view s)
{
    const auto first = s.find_first_not_of (" \t\r\n\f\v");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of (" \t\r\n\f\v");
    return s.substr (first, last - first + 1);
}

// The lines of a text (LF, CR LF or CR), a leading byte-order mark removed.
std::vector<std::string_view> splitLines (std::string_view text)
{
    if (text.substr (0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix (3);

    // The lines are views into text and stay valid only as long as its storage does.
    std::vector<std::string_view> lines;
    std::size_t start = 0;

    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\n' || text[i] == '\r')
        {
            lines.push_back (text.substr (start, i - start));
            // CR LF must count as one break. Otherwise an empty line would follow every line, and
            // parseScale would read the one after the description as the note count.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }

    // A final line without a break still counts, while a closing break adds no empty line.
    if (start < text.size())
        lines.push_back (text.substr (start));

    return lines;
}

// Cuts off anything after the value, so "3/2 fifth" yields "3/2". A blank line yields an empty
// word, which the number readers reject.
std::string_view firstWord (std::string_view line)
{
    line = trim (line);
    const auto end = line.find_first_of (" \t");
    return end == std::string_view::npos ? line : line.substr (0, end);
}

// Empty input is false, so a lone sign, "/2" and "3/" all fail in the callers without a separate
// test.
bool isDigits (std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A whole number of at most nine digits, optionally signed.
bool readInt (std::string_view word, int& out)
{
    bool negative = false;
    if (!word.empty() && (word[0] == '-' || word[0] == '+'))
    {
        negative = word[0] == '-';
        word.remove_prefix (1);
    }
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the loop below cannot
    // overflow. Leading zeros count towards the limit.
    if (!isDigits (word) || word.size() > 9)
        return false;

    int value = 0;
    for (char c : word)
        value = value * 10 + (c - '0');
    out = negative ? -value : value;
    return true;
}

// A decimal number: optional sign, digits with at most one '.', at least one
// digit, no exponent, at most 40 characters.
bool readDecimal (std::string_view word, double& out)
{
    if (word.empty() || word.size() > 40)
        return false;

    std::string_view body = word;
    if (body[0] == '-' || body[0] == '+')
        body.remove_prefix (1);

    int digits = 0, dots = 0;
    for (char c : body)
    {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++dots;
        else
            return false;
    }
    if (digits == 0 || dots > 1)
        return false;

    // strtod needs a terminated string, which a view does not promise. The scan above has already
    // refused forms that strtod would accept, such as exponents, hexadecimal, "inf" and "nan".
    const std::string copy (word);
    out = std::strtod (copy.c_str(), nullptr);
    return std::isfinite (out);
}

std::string lineLabel (int pitchNumber)
{
    return "pitch " + std::to_string (pitchNumber);
}

// One pitch line of a scale: cents when it holds a '.', otherwise a ratio
// "a/b" or a whole number "a". Text after the value is a comment.
std::string readPitch (std::string_view line, int pitchNumber, double& cents)
{
    const auto word = firstWord (line);

    // The dot is tested before the slash, so "3.0/2" is read as cents and refused for its slash.
    // Cents may be negative; ratios may not.
    if (word.find ('.') != std::string_view::npos)
    {
        if (!readDecimal (word, cents))
            return lineLabel (pitchNumber) + " (\"" + std::string (word) +
                   "\") is not a number of cents";
        if (std::abs (cents) > 1.0e6)
            return lineLabel (pitchNumber) + " (" + std::string (word) +
                   " cents) is too far from the unison";
        return {};
    }

    // Without a slash, substr takes the whole word and the denominator is 1, so "2" means 2/1, or
    // 1200 cents. A second slash stays in the denominator and fails the digit test.
    const auto slash = word.find ('/');
    const auto numText = word.substr (0, slash);
    const auto denText =
        slash == std::string_view::npos ? std::string_view ("1") : word.substr (slash + 1);

    if (!isDigits (numText) || !isDigits (denText) || numText.size() > 18 || denText.size() > 18)
    {
        if (!numText.empty() && (numText[0] == '-' || numText[0] == '+'))
            return lineLabel (pitchNumber) + " (\"" + std::string (word) +
                   "\") is a signed ratio; ratios must be positive";
        return lineLabel (pitchNumber) + " (\"" + std::string (word) +
               "\") is neither cents nor a ratio";
    }

    const double num = std::strtod (std::string (numText).c_str(), nullptr);
    const double den = std::strtod (std::string (denText).c_str(), nullptr);

    // The digit test lets "0" through, so zero is stopped here, before the division and the
    // logarithm.
    if (num <= 0.0 || den <= 0.0)
        return lineLabel (pitchNumber) + " (" + std::string (word) +
               ") is a zero ratio; ratios must be positive";

    // An octave is 1200 cents, so 3/2 gives about 701.955.
    cents = 1200.0 * std::log2 (num / den);
    if (!std::isfinite (cents) || std::abs (cents) > 1.0e6)
        return lineLabel (pitchNumber) + " (" + std::string (word) + ") is too far from the unison";
    return {};
}

// The mark must be the very first character; a line with a space before '!' is treated as content.
bool isComment (std::string_view line)
{
    return !line.empty() && line[0] == '!';
}

// The checks shared by both parsers; kind only names the file in the message. The size is tested
// first, which bounds the work of the scans after it.
std::string checkText (std::string_view text, const char* kind)
{
    if (text.size() > kMaxFileBytes)
        return std::string ("the ") + kind + " file is larger than 64 kB";
    if (trim (text).empty())
        return std::string ("the ") + kind + " file is empty";
    if (!isValidUtf8 (text))
        return std::string ("the ") + kind + " file is not valid UTF-8 text";
    return {};
}

// The pitch of a scale degree in cents; degree 0 is the unison, degree N the
// period, and the degrees repeat by the period in both directions.
double centsOfDegree (const Scale& scale, long long degree)
{
    // The scale must have at least one pitch, since n is a divisor; buildTable refuses an empty
    // scale before calling this.
    const auto n = (long long) scale.cents.size();
    long long octave = degree / n;
    long long step = degree % n;
    // Division truncates towards zero, so a negative remainder is moved up one period. With 12
    // equal steps, degree -1 becomes step 11 of octave -1: -1200 + 1100 = -100 cents.
    if (step < 0)
    {
        step += n;
        --octave;
    }
    // The unison is not stored, so step 1 is cents[0] and the last entry is the period.
    const double period = scale.cents.back();
    return (double) octave * period + (step == 0 ? 0.0 : scale.cents[(std::size_t) step - 1]);
}

// The degree a key plays, or false when the map leaves it unmapped.
bool degreeOfKey (const Scale& scale, const KeyboardMap& map, int key, long long& degree)
{
    const long long offset = key - map.middle;

    // A map of size 0 has no pattern: each key is one degree from the next, with the middle key at
    // degree 0. This also keeps zero out of the divisions below.
    if (map.size == 0)
    {
        degree = offset;
        return true;
    }

    long long repeat = offset / map.size;
    long long index = offset % map.size;
    // The same correction as in centsOfDegree: with size 12 and middle 60, key 59 has offset -1
    // and becomes entry 11 of repeat -1.
    if (index < 0)
    {
        index += map.size;
        --repeat;
    }

    // The list may be shorter than the map size; keys that fall on its missing tail are unmapped.
    if (index >= (long long) map.mapping.size())
        return false;

    const int entry = map.mapping[(std::size_t) index];
    if (entry == KeyboardMap::kUnmapped)
        return false;

    // Each repeat of the pattern moves by this many degrees. Zero in the map selects the scale's
    // own note count, its full period.
    const long long octave =
        map.octaveDegree == 0 ? (long long) scale.cents.size() : (long long) map.octaveDegree;
    degree = entry + repeat * octave;
    return true;
}
} // namespace

KeyboardMap defaultKeyboardMap()
{
    return {};
}

// Stores degrees 1 to 12 as 100 to 1200 cents; the last is the octave and serves as the period.
Scale twelveToneEqualScale()
{
    Scale s;
    s.description = "12-tone equal temperament";
    for (int i = 1; i <= 12; ++i)
        s.cents.push_back (100.0 * i);
    return s;
}

// Expects a description, a note count and then that many pitches, with comment lines allowed
// anywhere. Pitches need not ascend, but the last one is the period and must be above the unison.
std::string parseScale (std::string_view text, Scale& out)
{
    if (auto fault = checkText (text, "scale"); !fault.empty())
        return fault;

    const auto lines = splitLines (text);
    std::size_t i = 0;

    // Advances the shared position i past comments only. Blank lines are returned, because the
    // description may legitimately be blank; the pitch loops skip them on their own.
    auto nextLine = [&] (std::string_view& line)
    {
        while (i < lines.size())
        {
            line = lines[i++];
            if (!isComment (line))
                return true;
        }
        return false;
    };

    std::string_view line;
    if (!nextLine (line))
        return "the scale file has only comments";
    Scale scale;
    scale.description = std::string (trim (line));

    if (!nextLine (line))
        return "the scale file ends before its note count";

    int count = 0;
    if (!readInt (firstWord (line), count))
        return "the note count (\"" + std::string (trim (line)) + "\") is not a whole number";
    if (count < 1)
        return "the scale has no notes (its note count is " + std::to_string (count) + ")";
    if (count > kMaxScaleNotes)
        return "the scale has " + std::to_string (count) + " notes; at most 1024 are supported";

    for (int k = 1; k <= count; ++k)
    {
        bool found = false;
        while (nextLine (line))
            if (!trim (line).empty())
            {
                found = true;
                break;
            }
        if (!found)
            return "the scale file ends after " + std::to_string (k - 1) + " of its " +
                   std::to_string (count) + " pitches";

        double cents = 0.0;
        if (auto fault = readPitch (line, k, cents); !fault.empty())
            return fault;
        scale.cents.push_back (cents);
    }

    // Blank and comment lines may follow the last pitch, but further content means the count and
    // the list disagree.
    while (nextLine (line))
        if (!trim (line).empty())
            return "the scale lists more pitches than its note count (" + std::to_string (count) +
                   ")";

    // centsOfDegree repeats the scale by this amount, so a period of zero or less would not raise
    // the pitch from one repeat to the next.
    if (scale.cents.back() <= 0.0)
        return "the scale's period (its last pitch) is not above the unison";

    out = std::move (scale);
    return {};
}

// Values are known by position alone: seven header fields, then the mapping entries. Blank and
// comment lines are dropped first so that they do not shift the positions.
std::string parseKeyboardMap (std::string_view text, KeyboardMap& out)
{
    if (auto fault = checkText (text, "keyboard map"); !fault.empty())
        return fault;

    std::vector<std::string_view> values;
    for (auto line : splitLines (text))
        if (!isComment (line) && !trim (line).empty())
            values.push_back (firstWord (line));

    static constexpr const char* kFields[] = {
        "map size",
        "first note",
        "last note",
        "middle note",
        "reference note",
        "reference frequency",
        "formal octave degree",
    };
    constexpr std::size_t kNumFields = sizeof (kFields) / sizeof (kFields[0]);

    // The number of values read is also the index of the first absent field, so four values report
    // the missing "reference note".
    if (values.size() < kNumFields)
        return std::string ("the keyboard map ends before its ") + kFields[values.size()];

    KeyboardMap map;
    // Kept in the order of the first five names in kFields, because the loops below use one index
    // for the name, the text and the target.
    int* ints[] = { &map.size, &map.first, &map.last, &map.middle, &map.reference };
    for (std::size_t f = 0; f < 5; ++f)
        if (!readInt (values[f], *ints[f]))
            return std::string ("the ") + kFields[f] + " (\"" + std::string (values[f]) +
                   "\") is not a whole number";

    if (map.size < 0 || map.size > kMaxScaleNotes)
        return "the map size " + std::to_string (map.size) + " is outside 0..1024";
    for (std::size_t f = 1; f < 5; ++f)
        if (*ints[f] < 0 || *ints[f] > 127)
            return std::string ("the ") + kFields[f] + " " + std::to_string (*ints[f]) +
                   " is not a MIDI note (0..127)";
    if (map.first > map.last)
        return "the first note comes after the last note";

    if (!readDecimal (values[5], map.referenceHz))
        return "the reference frequency (\"" + std::string (values[5]) + "\") is not a number";
    if (!(map.referenceHz >= 1.0 && map.referenceHz <= 20000.0))
        return "the reference frequency " + std::string (values[5]) + " Hz is outside 1..20000 Hz";

    if (!readInt (values[6], map.octaveDegree) || map.octaveDegree < 0)
        return "the formal octave degree (\"" + std::string (values[6]) +
               "\") is not a whole number of degrees";

    // Fewer entries than the map size are accepted, and degreeOfKey treats the rest as unmapped;
    // more are refused.
    const std::size_t entries = values.size() - kNumFields;
    if (entries > (std::size_t) map.size)
        return "the keyboard map has " + std::to_string (entries) + " entries for a map size of " +
               std::to_string (map.size);

    for (std::size_t e = 0; e < entries; ++e)
    {
        const auto word = values[kNumFields + e];
        int degree = 0;
        if (word == "x" || word == "X")
            degree = KeyboardMap::kUnmapped;
        else if (!readInt (word, degree) || degree < 0)
            return "mapping entry " + std::to_string (e + 1) + " (\"" + std::string (word) +
                   "\") is neither a scale degree nor x";
        map.mapping.push_back (degree);
    }

    out = std::move (map);
    return {};
}

// Works relative to the reference note: its degree is found first, and each mapped key is tuned by
// its distance from it in cents. The reference may lie outside the first to last range, but the
// map must give it a degree.
std::string buildTable (const Scale& scale, const KeyboardMap& map, Table& out)
{
    if (scale.cents.empty())
        return "the scale has no notes";

    long long referenceDegree = 0;
    if (!degreeOfKey (scale, map, map.reference, referenceDegree))
        return "the reference note " + std::to_string (map.reference) + " plays no scale degree";

    const double referenceCents = centsOfDegree (scale, referenceDegree);
    Table table;

    for (int key = 0; key < kNumKeys; ++key)
    {
        // Keys outside the map's range are not silenced: they keep the standard tuning and count
        // as mapped.
        if (key < map.first || key > map.last)
        {
            table.frequency[(std::size_t) key] = standardFrequency (key);
            table.mapped[(std::size_t) key] = true;
            continue;
        }

        long long degree = 0;
        // An unmapped key keeps the values a new Table starts with.
        if (!degreeOfKey (scale, map, key, degree))
            continue;

        // The same single-precision form as standard tuning, so that a
        // 12-tone equal scale gives exactly the standard frequencies.
        const auto semitones = (float) ((centsOfDegree (scale, degree) - referenceCents) / 100.0);
        // A key 1200 cents above the reference is 12 semitones up, so it gets twice the reference
        // frequency.
        const float hz = (float) map.referenceHz * std::exp2 (semitones / 12.0f);

        // A pitch outside 1 to 100000 Hz, or one that overflowed, is skipped like an unmapped key
        // instead of failing the whole table.
        if (std::isfinite (hz) && hz >= 1.0f && hz <= 100000.0f)
        {
            table.frequency[(std::size_t) key] = hz;
            table.mapped[(std::size_t) key] = true;
        }
    }

    out = table;
    return {};
}

// Equal temperament around key 69 at 440 Hz: key 57 is twelve semitones lower and gives 220 Hz.
float standardFrequency (int key) noexcept
{
    return 440.0f * std::exp2 ((float) (key - 69) / 12.0f);
}

} // namespace tuning
