// Settings and table texts are code page 1252 bytes; the screen shows Unicode.
#pragma once
#include <QString>
#include <string>

#include "xbase/codepage.h"

namespace shell {

inline QString fromBytes(const std::string& bytes) { return QString::fromStdString(xbase::cp1252ToUtf8(bytes)); }
inline std::string toBytes(const QString& text) { return xbase::utf8ToCp1252(text.toStdString()); }

}  // namespace shell
