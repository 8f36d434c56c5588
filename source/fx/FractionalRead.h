#pragma once

namespace fx
{

// Shared by the chorus and the delay: a fractional read position behind the write head,
// folded into [0, size), and a linear interpolation between the two neighbouring slots.

inline float wrapPosition (float position, int size)
{
    const float length = float (size);
    while (position < 0.0f)
        position += length;
    while (position >= length)
        position -= length;
    return position;
}

// data holds size samples; position must lie in [0, size).
inline float readLinear (const float* data, int size, float position)
{
    const int i = int (position);
    const int j = i + 1 == size ? 0 : i + 1;
    const float f = position - float (i);
    return data[i] * (1.0f - f) + data[j] * f;
}

} // namespace fx
