#pragma once
// The field syntax of the character list and its side file: every field is followed by a
// comma, nothing is quoted, numbers are decimal. Lines are zero-terminated (NextLine).
#include "TQLIB/foundation/TQSTR.h"

#include <cstdint>
#include <string>

// Cuts the next field off the line at *position and returns it. A line that has run out of
// commas gives the rest of the line (without the "\r" of its end) and then "", never null.
char* NextField(char** position);

// How many fields the text at position still holds: its commas, and one more when text
// other than the line end follows the last comma.
int CountFieldsLeft(const char* position);

// atol's reading (white space, an optional sign, digits; 0 without digits), saturated to
// the int range so that no value read from a file or typed in a grid overflows.
int32_t ReadDecimal(const char* text);

// What keeps a text from reading back as the one field it was written as: a comma ends the
// field, a line break ends the line ("\n", or a "\r" that other readers take for one), and a
// line whose first field begins with "//" is skipped by the list reader as a comment. None
// for a text that fits.
enum class FieldFault { None, Comma, LineBreak, CommentMark };
FieldFault OneFieldFault(const char* text, bool startsLine = false);

// The string's bytes and a comma; the number as "%d," (both appended to out).
void WriteTextField(const TQSTR& text, std::string& out);
void WriteIntField(int32_t n, std::string& out);
