#include "mesh_viewer/GridText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

std::string GridIntText(long long value) { return std::to_string(value); }

std::string GridFloatText(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";
    // 15 significant digits as d.dddddddddddddde<exp>; to_chars ignores the locale.
    char buf[64];
    auto [end, error] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    if (error != std::errc())
        return "0";
    *end = 0;
    char* e = std::strchr(buf, 'e');
    const int exponent = std::atoi(e + 1);
    const bool negative = buf[0] == '-';
    std::string digits;
    for (char* p = buf + (negative ? 1 : 0); p < e; ++p)
        if (*p != '.')
            digits += *p;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string text = negative ? "-" : "";
    if (exponent >= 15 || exponent < -5) {
        text += digits[0];
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        text += "E" + std::to_string(exponent);
    } else if (exponent < 0) {
        text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        const size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole)
            text += digits + std::string(whole - digits.size(), '0');
        else
            text += digits.substr(0, whole) + "." + digits.substr(whole);
    }
    return text;
}

bool ParseGridFloat(const char* text, float& value)
{
    // atof's own reading (white space, sign, decimal or hex digits, exponent), in the C
    // locale whatever LC_NUMERIC says.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    if (!text || !cLocale) {
        value = 0;
        return true;
    }
    char* end = nullptr;
    const double parsed = strtod_l(text, &end, cLocale);
    if (end == text) {
        value = 0;  // no number
        return true;
    }
    // "inf", "nan" and numbers beyond a double's range (read as infinity) are refused like
    // numbers beyond a float's; from 2^128 - 2^103 on, a double rounds to a float's
    // infinity. A number too small for a double reads as 0, as atof gives it.
    if (!std::isfinite(parsed) || std::fabs(parsed) >= 0x1.ffffffp127)
        return false;
    value = static_cast<float>(parsed);
    return true;
}

std::string FixedText(double value, int width, int precision)
{
    char buf[400];
    auto [end, error] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
    std::string text = error == std::errc() ? std::string(buf, end) : std::string("nan");
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}
