#pragma once
// Status messages are formatted printf-style into at most 511 characters.
#include <cstdarg>
#include <string>

constexpr int kMessageCapacity = 512;

std::string FormatMessageText(const char* format, va_list args);
std::string FormatMessageText(const char* format, ...) __attribute__((format(printf, 1, 2)));
