#include "BoundedText.h"

#include <cstring>

void CopyTruncated(char* field, std::size_t size, const char* source) {
  if (size == 0) return;
  std::size_t n = strnlen(source, size - 1);
  std::memcpy(field, source, n);
  field[n] = '\0';
}

void AppendTruncated(char* field, std::size_t size, const char* source) {
  std::size_t used = strnlen(field, size);
  if (used >= size) return;  // not terminated inside the field: leave it alone
  CopyTruncated(field + used, size - used, source);
}

bool FitsField(const char* text, std::size_t size) { return strnlen(text, size) < size; }
