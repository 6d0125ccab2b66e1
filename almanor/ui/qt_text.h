#pragma once
// Windows-1252 bytes and Windows colour values to and from the toolkit's
// text and colours, at the window edge.
#include <QColor>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/cp1252.h"

namespace almanor::ui {

inline QString ToQString(std::string_view cp1252) {
  return QString::fromStdString(platform::text::cp1252ToUtf8(cp1252));
}

inline std::string FromQString(const QString& text) {
  return platform::text::utf8ToCp1252(text.toStdString());
}

// True when the text survives the trip into Windows-1252 and back.
inline bool FitsCp1252(const QString& text) { return ToQString(FromQString(text)) == text; }


// A Windows date picture in the picture language of Qt's date edits: day
// and month letters agree; one or two y are the two-digit year, more the
// full year; any other letter is quoted so that it stays literal.
QString QtDatePicture(std::string_view picture);

// Windows colour values (red in the low byte, then green, then blue).
inline QColor FromColourRef(std::int32_t colour) {
  auto v = static_cast<std::uint32_t>(colour);
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>((v >> 16) & 0xFF));
}

inline std::int32_t ToColourRef(const QColor& c) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(c.red()) |
                                   static_cast<std::uint32_t>(c.green()) << 8 |
                                   static_cast<std::uint32_t>(c.blue()) << 16);
}

}  // namespace almanor::ui
