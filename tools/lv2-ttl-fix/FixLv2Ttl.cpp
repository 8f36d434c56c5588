// Mends two faults in the TTL that JUCE 7.0.5's LV2 wrapper writes for us, and
// adds what it leaves out:
//  - the scale points of choice parameters carry normalised values (0, 1/9, ...)
//    while the parameter's range is its plain range (0..9), and the wrapper reads
//    host values as plain values; so a host showing the scale points could only
//    reach the first two choices. Each point gets its plain value instead;
//  - the author's mail address is written as a relative IRI; it becomes mailto:;
//  - each parameter whose plain value is in seconds, milliseconds, hertz,
//    semitones or cents gets that unit (units:unit), from the parameter table.
//    Fractions and gains (shown as % and dB) get none: their plain value is
//    neither.
// Usage: velmora-lv2-ttl-fix <bundle>/dsp.ttl   (rewrites the file: a new file
// is written beside it and renamed over it)
#include "engine/ParameterTable.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace
{
bool startsWith (const std::string& s, const std::string& prefix)
{
    return s.compare (0, prefix.size(), prefix) == 0;
}

std::string trimmed (const std::string& s)
{
    const auto first = s.find_first_not_of (" \t");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of (" \t");
    return s.substr (first, last - first + 1);
}

// The number after `key` on a line such as "\tlv2:maximum 9\t ;", or NAN.
double valueAfter (const std::string& line, const std::string& key)
{
    const auto t = trimmed (line);
    if (!startsWith (t, key))
        return NAN;
    return std::strtod (t.c_str() + key.size(), nullptr);
}

// The LV2 unit of the parameter declared by a line "plug:<id>", or nullptr.
const char* lv2UnitOf (const std::string& line)
{
    if (!startsWith (line, "plug:"))
        return nullptr;

    const auto* row = params::findParameterRow (trimmed (line.substr (5)).c_str());

    if (row == nullptr)
        return nullptr;

    switch (row->unit)
    {
        case params::Unit::seconds:
            return "units:s";
        case params::Unit::milliseconds:
            return "units:ms";
        case params::Unit::hertz:
            return "units:hz";
        case params::Unit::semitones:
            return "units:semitone12TET";
        case params::Unit::cents:
            return "units:cent";
        case params::Unit::none:
        case params::Unit::percent:
        case params::Unit::decibels:
            break;
    }

    return nullptr;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: velmora-lv2-ttl-fix <dsp.ttl>\n";
        return 2;
    }

    const std::string path = argv[1];
    std::ifstream in (path);
    if (!in)
    {
        std::cerr << "velmora-lv2-ttl-fix: cannot read " << path << "\n";
        return 1;
    }

    std::ostringstream out;
    std::string line;
    double minimum = NAN, maximum = NAN;
    int fixedPoints = 0, units = 0;
    const char* unit = nullptr; // of the parameter being declared
    bool inParameter = false;   // within a "plug:" block, which ends at an empty line

    while (std::getline (in, line))
    {
        if (startsWith (line, "plug:") || trimmed (line).empty())
        {
            minimum = maximum = NAN;
            unit = lv2UnitOf (line);
            inParameter = startsWith (line, "plug:");
        }

        if (const auto v = valueAfter (line, "lv2:minimum"); !std::isnan (v))
            minimum = v;
        if (const auto v = valueAfter (line, "lv2:maximum"); !std::isnan (v))
            maximum = v;

        const auto value = valueAfter (line, "rdf:value");

        if (!std::isnan (value) && minimum == 0.0 && maximum > 1.0)
        {
            const auto indent = line.substr (0, line.find_first_not_of ("\t "));
            line = indent + "rdf:value " + std::to_string ((long) std::lround (value * maximum)) +
                   " ;";
            ++fixedPoints;
        }

        const std::string mbox = "foaf:mbox <";
        if (const auto at = line.find (mbox);
            at != std::string::npos && line.compare (at + mbox.size(), 7, "mailto:") != 0)
            line.insert (at + mbox.size(), "mailto:");

        // A file fixed before keeps one unit per parameter; the units JUCE
        // writes itself (the latency port's frames) stay.
        if (inParameter && startsWith (trimmed (line), "units:unit "))
            continue;

        out << line << '\n';

        if (unit != nullptr && trimmed (line) == "rdfs:range atom:Float ;")
        {
            out << "\tunits:unit " << unit << " ;\n";
            unit = nullptr;
            ++units;
        }
    }

    in.close();
    const auto temporary = path + ".tmp";
    {
        std::ofstream rewritten (temporary, std::ios::trunc);
        rewritten << out.str();
        rewritten.close();

        if (!rewritten)
        {
            std::cerr << "velmora-lv2-ttl-fix: cannot write " << temporary << "\n";
            std::remove (temporary.c_str());
            return 1;
        }
    }

    if (std::rename (temporary.c_str(), path.c_str()) != 0)
    {
        std::cerr << "velmora-lv2-ttl-fix: cannot replace " << path << "\n";
        std::remove (temporary.c_str());
        return 1;
    }

    std::cout << "velmora-lv2-ttl-fix: " << fixedPoints << " scale points set to plain values, "
              << units << " units added\n";
    return 0;
}
