/*
 * Measures text with strnlen, so no scan passes the given size; appending is a truncating copy
 * into the room left.
 */
#include "BoundedText.h"

#include <string.h>

void CopyTruncated(char* field, size_t size, const char* source) {
  if (size == 0) return;
  size_t n = strnlen(source, size - 1);
  memcpy(field, source, n);
  field[n] = '\0';
}

void AppendTruncated(char* field, size_t size, const char* source) {
  size_t used = strnlen(field, size);
  if (used >= size) return;  // not terminated inside the field: leave it alone
  // With size 30 and 28 used, one more character fits before the terminator.
  CopyTruncated(field + used, size - used, source);
}

bool FitsField(const char* text, size_t size) { return strnlen(text, size) < size; }
