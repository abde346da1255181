// Fixed-size text fields are written only through these helpers: each keeps the result
// NUL-terminated inside the field, cutting the text short when it does not fit.
#pragma once

#include <stddef.h>

// Copies `source` into `field` (of `size` bytes), truncating.
void CopyTruncated(char* field, size_t size, const char* source);

// Appends `source` to the text already in `field`, truncating.
void AppendTruncated(char* field, size_t size, const char* source);

// True when `text` fits a field of `size` bytes with its terminator.
bool FitsField(const char* text, size_t size);
