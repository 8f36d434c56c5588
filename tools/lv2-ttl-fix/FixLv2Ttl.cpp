// Mends two faults in the TTL that JUCE 7.0.5's LV2 wrapper writes for us:
//  - the scale points of choice parameters carry normalised values (0, 1/9, ...)
//    while the parameter's range is its plain range (0..9), and the wrapper reads
//    host values as plain values; so a host showing the scale points could only
//    reach the first two choices. Each point gets its plain value instead;
//  - the author's mail address is written as a relative IRI; it becomes mailto:.
// Usage: velmora-lv2-ttl-fix <bundle>/dsp.ttl   (rewrites the file in place)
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
    int fixedPoints = 0;

    while (std::getline (in, line))
    {
        if (startsWith (line, "plug:") || trimmed (line).empty())
            minimum = maximum = NAN;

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

        out << line << '\n';
    }

    in.close();
    std::ofstream rewritten (path, std::ios::trunc);
    rewritten << out.str();

    if (!rewritten)
    {
        std::cerr << "velmora-lv2-ttl-fix: cannot write " << path << "\n";
        return 1;
    }

    std::cout << "velmora-lv2-ttl-fix: " << fixedPoints << " scale points set to plain values\n";
    return 0;
}
