#include "xbase/lock_scheme.h"

namespace xbase {

// Rule: the current variant always uses the high scheme (header at 0x7FFFFFFE, record n at
// 0x7FFFFFFE - n), with or without a structural index, because the engines that write that
// variant lock it so whatever its index; the older variant uses the high scheme when it has a
// structural index and the low one (0x40000000 + the record's offset) when it has none. The
// index flag only changes under exclusive use, so all openers of a table agree.
LockScheme lockSchemeFor(TableVariant variant, bool structuralIndex, uint16_t headerLength,
                         uint16_t recordLength) {
  LockScheme s;
  s.headerLength = headerLength;
  s.recordLength = recordLength;
  if (variant == TableVariant::Legacy && !structuralIndex) {
    s.base = 0x40000000;
    s.descending = false;
  }
  return s;
}

}  // namespace xbase
