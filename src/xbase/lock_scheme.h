// Where the lock bytes of a table lie. Every lock is one byte beyond the data, so locks never
// block reads. The scheme is chosen in lockSchemeFor() and nowhere else, so every opener of a
// table (and a file server that maps byte-range locks) agrees on the bytes.
#pragma once
#include <cstdint>

#include "xbase/field.h"

namespace xbase {

// Shared opens hold a read lock, exclusive opens (and the in-use test) a write lock, on this
// byte of the .dbf; it lies above every header and record lock byte of both schemes.
inline constexpr uint64_t kOpenLockByte = 0x7FFFFFFF;
// The index's read/write lock byte in the .cdx.
inline constexpr uint64_t kIndexLockByte = 0x7FFFFFFE;

struct LockScheme {
  uint64_t base = 0x7FFFFFFE;  // the header (append) lock byte
  bool descending = true;      // records below the header byte (current) or above it (older)
  uint64_t headerLength = 0;
  uint64_t recordLength = 0;

  uint64_t headerByte() const { return base; }
  uint64_t recordByte(uint32_t recno) const {
    return descending ? base - recno : base + headerLength + uint64_t(recno - 1) * recordLength;
  }
};

LockScheme lockSchemeFor(TableVariant variant, bool structuralIndex, uint16_t headerLength,
                         uint16_t recordLength);

}  // namespace xbase
