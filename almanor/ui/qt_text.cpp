/*
 * Translates a Windows date picture into Qt's date format in a single left-to-right pass, where
 * each step either rewrites a quoted section or handles a run of one repeated character.
 */
#include "almanor/ui/qt_text.h"

#include <algorithm>

namespace almanor::ui {

QString QtDatePicture(std::string_view picture) {
  QString out;
  std::size_t i = 0;
  while (i < picture.size()) {
    char c = picture[i];
    // A quote starts literal text that runs to the next lone quote or to the end of the picture;
    // for example, 'de' gives the text de.
    if (c == '\'') {
      // Quoted text; '' inside or outside quotes is one quote.
      std::size_t end = i + 1;
      std::string text;
      while (end < picture.size()) {
        if (picture[end] == '\'') {
          if (end + 1 < picture.size() && picture[end + 1] == '\'') {
            text += '\'';
            end += 2;
            continue;
          }
          break;
        }
        text += picture[end++];
      }
      // An empty text with end just past i means two adjacent quotes not followed by a third,
      // which stand for one literal quote.
      if (text.empty() && end == i + 1 && end < picture.size()) {
        out += QStringLiteral("''");  // '' outside quotes
        i = end + 1;
        continue;
      }
      QString quoted = ToQString(text);
      // Qt also writes a quote inside quoted text as two quotes, so each literal quote is doubled
      // before the text is wrapped again; for example, the text it's becomes 'it''s'.
      quoted.replace(QStringLiteral("'"), QStringLiteral("''"));
      out += '\'' + quoted + '\'';
      i = end + 1;
      continue;
    }
    std::size_t run = i;
    while (run < picture.size() && picture[run] == c) ++run;
    std::size_t n = run - i;
    if (c == 'd' || c == 'M') {
      // Runs longer than four are cut to four: ddddd becomes dddd.
      out += QString(static_cast<int>(std::min<std::size_t>(n, 4)), QChar(c));
    } else if (c == 'y') {
      out += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      // Quoting other letters keeps Qt from reading them as its own codes, such as h, m or s.
      out += '\'' + ToQString(picture.substr(i, n)) + '\'';
    } else {
      out += ToQString(picture.substr(i, n));
    }
    i = run;
  }
  return out;
}

}  // namespace almanor::ui
