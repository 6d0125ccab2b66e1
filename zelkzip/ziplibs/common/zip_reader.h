#pragma once
// Reads a ZIP container: its end records and its whole central directory
// in one pass from one buffer when it is opened, each entry's data on
// request. Sizes and offsets a record keeps in its ZIP64 field are taken
// from there; each entry's local header is compared with its central
// record (name, method, CRC, sizes, data descriptor), its data inflated and
// its CRC and size checked. Every check that fails gives a short English
// text naming the problem. Once open, the reader may be used from several
// threads at once: it reads with pread only.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "large_memory.h"
#include "zip_fields.h"

namespace ziplib {

// The names are held by the reader and live as long as it does: a name
// of plain ASCII, as most are, is one copy of the stored bytes in all
// three spellings.
struct Entry {
  std::string_view storedName;  // the name's bytes as stored
  std::string_view hostName;    // the name as the host spells it (UTF-8)
  std::string_view name;        // as the operator reads it: Windows-1252
  std::uint64_t compressedSize = 0;
  std::uint64_t size = 0;
  std::uint64_t localHeaderOffset = 0;  // in the file, past any bytes before the container
  std::optional<std::time_t> modified;  // from the extended timestamp
  std::uint32_t crc = 0;
  DosDateTime when;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  bool madeOnUnix = false;  // only "/" separates folders, "\\" is a character
  bool folder = false;
};

// The bytes of the container an entry occupies: its local header, data
// and data descriptor, and where its data begins.
struct Span {
  std::uint64_t start = 0, end = 0;
  std::uint64_t data = 0;
};

// A piece of the container read in one go: the headers and data of the
// entries lying inside it are taken from here instead of a pread each.
// Whatever lies outside it is still read from the file.
struct Window {
  std::uint64_t start = 0;
  std::size_t size = 0;  // 0: nothing held
  LargeBytes buffer;     // kept from window to window
  bool empty() const { return size == 0; }
  const char* data() const { return buffer.data(); }
};

class ContainerReader {
 public:
  using Sink = std::function<bool(const char*, std::size_t)>;

  // Throws ZipError (Read, or Damaged with the problem) when the file is
  // not a readable ZIP container or not a regular file.
  explicit ContainerReader(const std::filesystem::path& path);
  ~ContainerReader();
  ContainerReader(const ContainerReader&) = delete;
  ContainerReader& operator=(const ContainerReader&) = delete;

  std::span<const Entry> entries() const { return {entries_.data(), count_}; }

  // Reads the entry in full, hands its uncompressed bytes to the sink and
  // checks it: "" when all is well, the problem otherwise. A sink returning
  // false stops the reading with the problem "write failed".
  std::string readEntry(const Entry& e, const Sink& sink, const Window* w = nullptr) const;

  // Where the entry lies, from its headers alone, without reading its data:
  // "" and the span, or the problem readEntry would give for the headers.
  std::string locateEntry(const Entry& e, Span& span, const Window* w = nullptr) const;

  // readEntry for an entry locateEntry found sound, from its span: the
  // headers are not read again.
  std::string readLocated(const Entry& e, const Span& span, const Sink& sink, const Window* w = nullptr) const;

  // Reads the bytes from start to end (cut at the end of the file) into w,
  // reusing its buffer; w is left empty when they cannot be read, and then
  // every entry is read from the file. A window beyond 256 KiB gets a
  // buffer of at least 2 MiB, the size of a huge page.
  void readWindow(std::uint64_t start, std::uint64_t end, Window& w) const;

 private:
  void readDirectory();
  bool readAt(std::uint64_t offset, char* buf, std::size_t n, const Window* w = nullptr) const;

  int fd_ = -1;
  std::uint64_t fileSize_ = 0;
  LargeArray<Entry> entries_;
  std::size_t count_ = 0;  // of entries_, all built
  // The entries' names, one store for each part of the directory read on
  // a core of its own.
  std::vector<ByteArena> names_;
};

}  // namespace ziplib
