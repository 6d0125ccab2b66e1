/*
 * Turns a DateHolder into text by walking a date picture and expanding each run of d, M, y or g
 * from the holder's fields and the locale's name tables; it also answers locale items and widens a
 * short-date picture to a full year. FormatDate is the core that RecordDateText and the main list
 * build on. A failure gives a run of spaces the size of the buffer, not an empty string.
 */
#include "almanor/core/date_format.h"

#include <cstdio>

namespace almanor {
namespace {

// Zero-pads value to at least width digits: digits(5, 2) gives "05", digits(2003, 1) gives "2003",
// and width 1 never pads.
std::string digits(long value, int width) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%0*ld", width, value);
  return buffer;
}

}  // namespace

std::string FormatDate(const DateHolder& holder, std::string_view picture,
                       const platform::locale::LocaleData& locale) {
  const std::string failed(kDateBufferSize, ' ');
  if (!IsValidDate(holder.Year, holder.Month, holder.Day)) return failed;
  DayNumber day = DayOfDate(holder.Year, holder.Month, holder.Day);
  // The weekday comes from the date, not from the holder's field.
  int weekday = (day + 1) % 7;
  int monthIndex = holder.Month - 1;

  std::string out;
  // Each pass takes one quoted section, one literal character or one whole run of a pattern
  // letter, so i always moves forward.
  for (std::size_t i = 0; i < picture.size();) {
    char c = picture[i];
    if (c == '\'') {
      ++i;
      if (i < picture.size() && picture[i] == '\'') {
        out += '\'';
        ++i;
        continue;
      }
      // A quoted literal up to the next lone quote (or the end).
      while (i < picture.size()) {
        if (picture[i] == '\'') {
          if (i + 1 < picture.size() && picture[i + 1] == '\'') {
            out += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        out += picture[i++];
      }
      continue;
    }
    if (c != 'd' && c != 'M' && c != 'y' && c != 'g') {
      out += c;
      ++i;
      continue;
    }
    // The run length picks the form. For 21 July 2003, "d" gives "21", "M" gives "7", "MM" gives
    // "07", "y" gives "3", "yy" gives "03", and "yyy" or "yyyy" gives "2003". A run of five d is
    // still the full weekday name.
    std::size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    i += run;
    if (c == 'd') {
      if (run == 1) out += digits(holder.Day, 1);
      else if (run == 2) out += digits(holder.Day, 2);
      else if (run == 3) out += locale.abbreviatedDayNames[weekday];
      else out += locale.dayNames[weekday];
    } else if (c == 'M') {
      if (run == 1) out += digits(holder.Month, 1);
      else if (run == 2) out += digits(holder.Month, 2);
      else if (run == 3) out += locale.abbreviatedMonthNames[monthIndex];
      else out += locale.monthNames[monthIndex];
    } else if (c == 'g') {
      out += locale.eraName;  // nothing where the locale has none
    } else {
      if (run == 1) out += digits(holder.Year % 10, 1);
      else if (run == 2) out += digits(holder.Year % 100, 2);
      else out += digits(holder.Year, 1);
    }
  }
  // One of the 64 places is the terminator, so 63 characters of text still fit and 64 fail.
  if (out.size() >= kDateBufferSize) return failed;
  // The result is the buffer up to its terminator.
  return out.substr(0, out.find('\0'));
}

std::string LocaleText(LocaleItem item, const platform::locale::LocaleData& locale,
                       std::size_t bufferSize) {
  const std::string* text = nullptr;
  switch (item) {
    case LocaleItem::ShortDate: text = &locale.shortDatePicture; break;
    case LocaleItem::LongDate: text = &locale.longDatePicture; break;
    case LocaleItem::NativeLanguageName: text = &locale.nativeLanguageName; break;
    case LocaleItem::EnglishCountryName: text = &locale.englishCountryName; break;
  }
  // Text after an embedded NUL is dropped. A 32-character item read into the default buffer of 32
  // leaves no room for its terminator, so it becomes 32 spaces.
  std::string value = text->substr(0, text->find('\0'));
  if (value.size() >= bufferSize) return std::string(bufferSize, ' ');
  return value;
}

std::string WidenYearPicture(std::string_view picture) {
  std::string out(picture);
  // Only a lowercase "yyyy" leaves the picture unchanged. Otherwise each pair of y or Y is
  // widened, so "M/d/YY" becomes "M/d/yyyy".
  if (out.find("yyyy") != std::string::npos) return out;
  std::string widened;
  for (std::size_t i = 0; i < out.size();) {
    bool yy = i + 1 < out.size() && (out[i] == 'y' || out[i] == 'Y') &&
              (out[i + 1] == 'y' || out[i + 1] == 'Y');
    if (yy) {
      widened += "yyyy";
      i += 2;
    } else {
      widened += out[i++];
    }
  }
  return widened;
}

std::string RecordDateText(const DateHolder& holder) {
  // The record picture holds no names, so no locale is needed.
  return FormatDate(holder, "yyyy.MM.dd", platform::locale::LocaleData{});
}

}  // namespace almanor
