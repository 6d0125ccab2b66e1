/*
 * Converts times between time_t and the DOS date and time fields and writes those fields as text.
 * It decides whether a host name is stored with the UTF-8 flag, and reads a stored name back
 * through the flag, the Unicode path field or Windows-1252. It finds extra fields by walking their
 * tag and size records, and writes and reads the extended timestamp field.
 */
#include "zip_fields.h"

#include <cstdio>

#include <zlib.h>

#include "platform/text/cp1252.h"
#include "zip_bytes.h"

namespace ziplib {

// A failed conversion or a year before 1980 gives 1980-01-01 00:00:00, and a year after 2107 gives
// 2107-12-31 23:59:58. For example, 2024-03-15 14:30:45 packs to date (44<<9)|(3<<5)|15 = 22639
// and time (14<<11)|(30<<5)|22 = 29654. Seconds are halved, so 45 reads back as 44.
DosDateTime toDosDateTime(std::time_t t) {
  std::tm tm{};
  if (!localtime_r(&t, &tm) || tm.tm_year < 80) {
    tm = std::tm{};
    tm.tm_year = 80;
    tm.tm_mday = 1;
  }
  if (tm.tm_year > 207) {
    tm.tm_year = 207;
    tm.tm_mon = 11;
    tm.tm_mday = 31;
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 58;
  }
  DosDateTime dt;
  dt.date = static_cast<std::uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  dt.time = static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  return dt;
}

std::time_t fromDosDateTime(DosDateTime dt) {
  std::tm tm{};
  tm.tm_year = 80 + (dt.date >> 9);
  tm.tm_mon = ((dt.date >> 5) & 0x0F) - 1;
  tm.tm_mday = dt.date & 0x1F;
  tm.tm_hour = dt.time >> 11;
  tm.tm_min = (dt.time >> 5) & 0x3F;
  tm.tm_sec = (dt.time & 0x1F) * 2;
  // -1 lets mktime work out daylight saving time. mktime also normalises fields out of range, such
  // as a day of 0.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

std::string dosDateText(DosDateTime dt) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u.%02u.%04u", dt.date & 0x1Fu, (dt.date >> 5) & 0x0Fu, 1980u + (dt.date >> 9));
  return buf;
}

std::string dosTimeText(DosDateTime dt) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", dt.time >> 11, (dt.time >> 5) & 0x3Fu, (dt.time & 0x1Fu) * 2);
  return buf;
}

StoredName storeHostName(std::string_view host) {
  bool ascii = true;
  for (unsigned char c : host) ascii = ascii && c < 0x80;
  if (ascii) return {std::string(host), false};
  // Valid UTF-8 survives the round trip through the code page's question
  // marks only in its length; check it directly instead.
  std::size_t i = 0;
  while (i < host.size()) {
    const auto b = static_cast<unsigned char>(host[i]);
    // extra is the number of continuation bytes the lead byte announces. A lead byte of no known
    // form, or a sequence cut off by the end of the name, leaves the name unflagged.
    const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + extra >= host.size()) return {std::string(host), false};
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(host[i + k]) & 0xC0) != 0x80) return {std::string(host), false};
    i += extra + 1;
  }
  return {std::string(host), true};
}

std::optional<std::string_view> findExtra(std::string_view extra, std::uint16_t tag) {
  ByteReader r(extra);
  // Each record is a 2-byte tag and a 2-byte size followed by its data. The first matching tag is
  // returned; a read the reader reports as failed ends the search with nothing.
  while (r.remaining() >= 4) {
    std::uint16_t id = r.u16();
    std::uint16_t size = r.u16();
    std::string_view data = r.bytes(size);
    if (!r.ok()) return std::nullopt;
    if (id == tag) return data;
  }
  return std::nullopt;
}

std::string readHostName(std::string_view stored, bool utf8Flag, std::string_view extra) {
  if (utf8Flag) return std::string(stored);
  // Version 1, the CRC of the stored bytes, then the UTF-8 name.
  if (auto up = findExtra(extra, kExtraUnicodePath); up && up->size() > 5 && (*up)[0] == 1) {
    ByteReader r(*up);
    r.skip(1);
    std::uint32_t crc = r.u32();
    const auto actual = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(stored.data()), static_cast<uInt>(stored.size())));
    if (crc == actual) return std::string(up->substr(5));
  }
  return platform::text::cp1252ToUtf8(stored);
}

std::string displayName(std::string_view host) { return platform::text::utf8ToCp1252(host); }

std::string unixTimeExtra(std::time_t t) {
  // An empty string means the caller adds no field. Otherwise 9 bytes are written: the tag, a size
  // of 5, a flags byte and the time.
  if (t < 0 || t > 0x7FFFFFFF) return "";
  std::string out;
  put16(out, kExtraUnixTime);
  put16(out, 5);
  out += static_cast<char>(1);  // modification time present
  put32(out, static_cast<std::uint32_t>(t));
  return out;
}

std::optional<std::time_t> readUnixTime(std::string_view extra) { return unixTimeOf(findExtra(extra, kExtraUnixTime)); }

std::optional<std::time_t> unixTimeOf(std::optional<std::string_view> data) {
  // The time counts only when bit 0 of the flags byte is set. It is read as a signed 32-bit value,
  // so 0x80000000 and above come back as times before 1970.
  if (!data || data->size() < 5 || ((*data)[0] & 1) == 0) return std::nullopt;
  ByteReader r(data->substr(1, 4));
  return static_cast<std::time_t>(static_cast<std::int32_t>(r.u32()));
}

}  // namespace ziplib
