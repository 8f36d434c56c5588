/*
 * Copies the engine's parameter rows into specs that own JUCE strings, keeping the table's order,
 * and builds the IDs of the per-operator parameters.
 */
#include "plugin/ParameterTable.h"

namespace params
{
namespace
{
std::vector<ParameterSpec> buildSpecs()
{
    std::vector<ParameterSpec> specs;
    specs.reserve (kParameterTable.size());

    for (const auto& row : kParameterTable)
    {
        ParameterSpec p;
        p.id = row.id;
        p.name = row.name;
        p.kind =
            row.kind == Kind::choice ? ParameterSpec::Kind::choice : ParameterSpec::Kind::floating;
        p.start = row.start;
        p.end = row.end;
        p.interval = row.interval;
        p.skew = row.skew;
        p.defaultValue = row.defaultValue;

        for (int i = 0; i < row.numChoices; ++i)
            p.choices.add (row.choices[i]);

        specs.push_back (std::move (p));
    }

    return specs;
}
} // namespace

const std::vector<ParameterSpec>& getParameterSpecs()
{
    // Built on the first call, which the language makes thread-safe; later calls return the same
    // list, so references to it stay valid until static destruction.
    static const std::vector<ParameterSpec> specs = buildSpecs();
    return specs;
}

juce::String opParamId (int operatorIndex, const char* suffix)
{
    return "op" + juce::String (operatorIndex + 1) + "_" + suffix;
}
} // namespace params
