#pragma once
// Numbers in the grids, written and read the same way whatever the process's locale is:
// integers in decimal, floats widened to double in the general format with up to 15
// significant digits (0.1f shows as 0.100000001490116), never with a decimal comma.
#include <string>

std::string GridIntText(long long value);
std::string GridFloatText(double value);

// Reads a cell as atof does (leading white space, then the longest decimal number; text
// that is no number reads as 0), into a float. False when the number is not finite or
// does not fit a float; value is then left as it was.
bool ParseGridFloat(const char* text, float& value);

// printf's "%<width>.<precision>f" without regard to the locale.
std::string FixedText(double value, int width, int precision);
