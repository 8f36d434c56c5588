#include "state/StateBlobText.h"

#include <cstring>
#include <string_view>

namespace state
{
namespace
{
// The magic number of the framework's binary XML (copyXmlToBinary).
constexpr juce::uint32 kBinaryXmlMagic = 0x21324356;

bool isAsciiDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

bool isAsciiHexDigit (char c) noexcept
{
    return isAsciiDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isNameCharacter (char c) noexcept
{
    // The ASCII characters the framework's reader allows in names; names
    // outside ASCII are refused (no state has them).
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isAsciiDigit (c) || c == '_' ||
           c == '-' || c == ':' || c == '.';
}

size_t endOfName (std::string_view text, size_t from) noexcept
{
    while (from < text.size() && isNameCharacter (text[from]))
        ++from;

    return from;
}

size_t skipWhiteSpace (std::string_view text, size_t from) noexcept
{
    while (from < text.size() &&
           (text[from] == ' ' || text[from] == '\t' || text[from] == '\r' || text[from] == '\n'))
        ++from;

    return from;
}

bool equalsIgnoringAsciiCase (std::string_view text, const char* lowerCase) noexcept
{
    for (const char c : text)
    {
        const char lower = (c >= 'A' && c <= 'Z') ? (char) (c - 'A' + 'a') : c;

        if (lower != *lowerCase++)
            return false;
    }

    return true;
}

// The length of the entity at text[0] == '&', or 0 when it is not one the
// reader handles safely and that names an allowed character.
size_t entityLength (std::string_view text) noexcept
{
    for (const char* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
    {
        const auto n = std::strlen (name);

        // The reader compares these names without regard to case.
        if (text.size() > n && equalsIgnoringAsciiCase (text.substr (1, n), name))
            return n + 1;
    }

    if (text.size() < 4 || text[1] != '#')
        return 0;

    const bool hex = text[2] == 'x' || text[2] == 'X';
    const size_t first = hex ? 3 : 2;
    const size_t maxDigits = hex ? 6 : 7;
    juce::uint32 code = 0;
    size_t i = first;

    for (; i < text.size() && i - first < maxDigits + 1; ++i)
    {
        const char c = text[i];

        if (hex ? !isAsciiHexDigit (c) : !isAsciiDigit (c))
            break;

        code = code * (hex ? 16u : 10u) +
               (juce::uint32) juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) c);
    }

    const size_t digits = i - first;

    if (digits == 0 || digits > maxDigits || i >= text.size() || text[i] != ';')
        return 0;

    return isXmlCharacter ((juce::juce_wchar) code) ? i + 1 : 0;
}

// Checks the entities in text[from, to) and returns false on a bad one.
bool entitiesAreComplete (std::string_view text, size_t from, size_t to) noexcept
{
    // Searched within the range only: a search to the end of the whole text
    // for every range would make the check quadratic.
    const auto range = text.substr (0, to);

    for (auto i = range.find ('&', from); i != std::string_view::npos; i = range.find ('&', i + 1))
    {
        const auto length = entityLength (range.substr (i));

        if (length == 0)
            return false;

        i += length - 1;
    }

    return true;
}
} // namespace

bool isXmlCharacter (juce::juce_wchar c) noexcept
{
    const auto u = (juce::uint32) c;
    return u == 0x9 || u == 0xa || u == 0xd || (u >= 0x20 && u <= 0xd7ff) ||
           (u >= 0xe000 && u <= 0xfffd) || (u >= 0x10000 && u <= 0x10ffff);
}

bool isBoundedXmlText (const char* data, int numBytes, const TextLimits& limits)
{
    if (data == nullptr || numBytes <= 0 || numBytes > limits.maxBytes)
        return false;

    const std::string_view text (data, (size_t) numBytes);

    if (text.find ('\0') != std::string_view::npos ||
        !juce::CharPointer_UTF8::isValidString (data, numBytes))
        return false;

    size_t i = text.find_first_not_of (" \t\r\n");

    // The declaration, only as the very first markup.
    if (i != std::string_view::npos && text.compare (i, 2, "<?") == 0)
    {
        if (text.compare (i, 6, "<?xml ") != 0)
            return false;

        const auto end = text.find ("?>", i + 2);

        if (end == std::string_view::npos)
            return false;

        i = end + 2;
    }

    int depth = 0;
    int elements = 0;

    while (i < text.size())
    {
        const auto open = text.find ('<', i);
        const auto textEnd = open == std::string_view::npos ? text.size() : open;

        if (!entitiesAreComplete (text, i, textEnd))
            return false;

        if (open == std::string_view::npos)
            break;

        const auto rest = text.substr (open);

        if (rest.compare (0, 4, "<!--") == 0)
        {
            const auto end = text.find ("-->", open + 4);

            if (end == std::string_view::npos)
                return false;

            i = end + 3;
        }
        else if (rest.compare (0, 9, "<![CDATA[") == 0)
        {
            const auto end = text.find ("]]>", open + 9);

            if (end == std::string_view::npos)
                return false;

            i = end + 3;
        }
        else if (rest.compare (0, 2, "<!") == 0 || rest.compare (0, 2, "<?") == 0)
        {
            return false; // a DOCTYPE (with its entity definitions) or an instruction
        }
        else if (rest.compare (0, 2, "</") == 0)
        {
            const auto end = text.find ('>', open + 2);

            if (end == std::string_view::npos || --depth < 0)
                return false;

            i = end + 1;
        }
        else
        {
            if (++elements > limits.maxElements)
                return false;

            // The tag, read by the grammar the framework's reader follows:
            // a name, then name="value" pairs, then "/>" or ">". The reader
            // gives up on anything else in the middle of a tag and goes on
            // reading the rest as text, where quotes no longer pair up as
            // they seemed to; so anything else is refused here.
            size_t j = skipWhiteSpace (text, open + 1);
            const auto nameEnd = endOfName (text, j);

            if (nameEnd == j)
                return false;

            int attributes = 0;
            bool selfClosing = false;
            j = nameEnd;

            for (;;)
            {
                j = skipWhiteSpace (text, j);

                if (j >= text.size())
                    return false;

                if (text[j] == '>')
                    break;

                if (text.compare (j, 2, "/>") == 0)
                {
                    selfClosing = true;
                    ++j;
                    break;
                }

                const auto attributeEnd = endOfName (text, j);

                if (attributeEnd == j || ++attributes > limits.maxAttributes)
                    return false;

                j = skipWhiteSpace (text, attributeEnd);

                if (j >= text.size() || text[j] != '=')
                    return false;

                j = skipWhiteSpace (text, j + 1);

                if (j >= text.size() || (text[j] != '"' && text[j] != '\''))
                    return false;

                const auto close = text.find (text[j], j + 1);

                if (close == std::string_view::npos || !entitiesAreComplete (text, j + 1, close))
                    return false;

                j = close + 1;
            }

            if (!selfClosing && ++depth > limits.maxDepth)
                return false;

            i = j + 1;
        }
    }

    return true;
}

std::optional<juce::String> extractStateText (const void* data, int sizeInBytes,
                                              const TextLimits& limits)
{
    if (data == nullptr || sizeInBytes <= 8 ||
        juce::ByteOrder::littleEndianInt (data) != kBinaryXmlMagic)
        return std::nullopt;

    const auto storedLength = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (storedLength == 0 || storedLength > (juce::uint32) limits.maxBytes + 1)
        return std::nullopt;

    const auto* text = static_cast<const char*> (data) + 8;
    const auto available = juce::jmin ((size_t) (sizeInBytes - 8), (size_t) storedLength);
    const auto length = ::strnlen (text, available);

    if (!isBoundedXmlText (text, (int) length, limits))
        return std::nullopt;

    return juce::String::fromUTF8 (text, (int) length);
}
} // namespace state
