// Mutates the XML text inside a state blob: the input is parsed as XML and,
// when it is a document, wrapped as a state blob and restored. This reaches
// attribute values (NaN, huge numbers, missing or repeated parameters, other
// root tags) far faster than byte mutations of the binary wrapper.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    return fuzzing::runStateXml (data, size);
}
