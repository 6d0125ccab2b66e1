/*
 * Opens, creates and edits DBF table files through one descriptor per Table, keeping the parsed
 * header and the current record in memory. Edits change only record_; writePending writes them
 * before any move, lock, append or commit, and marks the header so its date is updated later.
 * Shared opens coordinate through byte-range locks: an open byte held from open on, an append byte
 * held while a record is added, and record or whole-table locks for editing. refreshCount rereads
 * the count that other holders may have raised. Every error goes through engineError together with
 * the table's DOS name.
 */
#include "platform/dbf/dbf_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>

#include "platform/dbf/dbf_locks.h"
#include "platform/dos/dos_path.h"
#include "platform/files/positioned_io.h"
#include "platform/runtime/program_end.h"
#include "platform/text/cp1252.h"

namespace platform::dbf {
namespace {

// Closes a descriptor unless ownership was handed on.
struct FdGuard {
  int fd;
  ~FdGuard() {
    if (fd >= 0) ::close(fd);
  }
  // Hands the descriptor on and leaves -1, so the destructor skips the close.
  int release() { return std::exchange(fd, -1); }
};

// All the bytes at offset, or false with errno set.
bool rawWrite(int fd, std::uint64_t offset, std::string_view bytes) {
  return files::writeFullyAt(fd, bytes.data(), bytes.size(), offset);
}

// Appends the system text for the current errno, so it must be called before anything else can
// change errno.
std::string systemReason(const char* serbian, const char* english) {
  return std::string(serbian) + " (" + english + ": " + std::strerror(errno) + ")";
}

// A new file's name must reach the device too, or a crash can lose the
// whole file although its data was flushed.
void flushFolderOf(const std::filesystem::path& host) {
  // Failures to open or flush the folder are ignored; the table's own data has already been
  // flushed.
  int dfd = ::open(host.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  ::fsync(dfd);
  ::close(dfd);
}

std::filesystem::path hostOf(const std::string& dosName) {
  auto host = dos::toHost(dosName);
  // A DOS name with no host mapping is reported as a drive that is not ready.
  if (!host) engineError("disk nije spreman (drive not ready)", dosName);
  return *host;
}

}  // namespace

void engineError(std::string_view what, std::string_view dosName) {
  // Every engine error carries the DBF prefix and the DOS name of the table.
  runtime::runtimeError(std::string("DBF: ") + std::string(what), dosName);
}

Table::Table(std::string dosName, int fd, Mode mode, format::Header header)
    : dosName_(std::move(dosName)), fd_(fd), mode_(mode), header_(std::move(header)) {
  // The buffer starts as a blank record of the header's record length.
  record_ = format::blankRecord(header_);
}

void Table::fail(std::string_view what) const { engineError(what, dosName_); }

std::unique_ptr<Table> Table::open(const std::string& dosName, Mode mode) {
  const auto host = hostOf(dosName);
  // Read-write where the file allows it even for a read-only open: write
  // locks need a descriptor open for writing. Never waiting: a FIFO under
  // a table's name would hold a read-only open until someone writes to it.
  int fd = ::open(host.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  // Falls back to read-only only for a read-only open that was refused for permission or read-only
  // media; every other failure is reported.
  if (fd < 0 && (errno == EACCES || errno == EROFS) && mode.readOnly)
    fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) engineError("tabela ne postoji (table not found)", dosName);
    if (errno == EISDIR) engineError("nije fajl tabele (not a table file)", dosName);
    engineError(systemReason("tabela se ne moze otvoriti", "cannot open"), dosName);
  }
  FdGuard guard{fd};
  struct stat st {};
  // Only regular files count as tables, so a directory, device or FIFO is rejected before any lock
  // is taken.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    engineError("nije fajl tabele (not a table file)", dosName);

  // Locked before the header is read, so a table being made or emptied by
  // its exclusive holder is never seen half written.
  switch (locks::tryLock(fd, locks::kOpenByte, 1, mode.exclusive)) {
    case locks::Result::Placed: break;
    // A conflicting holder gives null rather than an error.
    case locks::Result::Busy: return nullptr;
    case locks::Result::Failed: engineError(systemReason("tabela se ne moze zakljucati", "cannot lock"), dosName);
  }
  // The size is read again after locking, because an exclusive holder may have changed the file in
  // the meantime.
  if (::fstat(fd, &st) != 0) engineError(systemReason("tabela se ne moze citati", "cannot read"), dosName);
  const auto fileSize = static_cast<std::uint64_t>(st.st_size);

  std::string why;
  char prefix[format::kPrefixSize];
  // A short read is passed on as it is, so parsePrefix can judge a file that is too small.
  long long got = files::readFullyAt(fd, prefix, sizeof prefix, 0);
  if (got < 0) engineError(systemReason("tabela se ne moze citati", "cannot read"), dosName);
  auto start = format::parsePrefix(std::string_view(prefix, static_cast<std::size_t>(got)), &why);
  if (!start) engineError(why, dosName);
  // Reads no further than the file holds, so a header length past the end of the file gives a
  // short string for parseHeader to judge.
  std::string head(std::min<std::uint64_t>(start->headerLength, fileSize), '\0');
  got = files::readFullyAt(fd, head.data(), head.size(), 0);
  if (got < 0) engineError(systemReason("tabela se ne moze citati", "cannot read"), dosName);
  head.resize(static_cast<std::size_t>(got));
  auto header = format::parseHeader(head, fileSize, &why);
  if (!header) engineError(why, dosName);

  // The descriptor passes to the Table only here; on any earlier exit, the guard closes it.
  std::unique_ptr<Table> t(new Table(dosName, guard.release(), mode, std::move(*header)));
  t->goTop();
  return t;
}

void Table::create(const std::string& dosName, std::vector<FieldDef> fields) {
  if (auto why = format::checkFields(fields)) engineError(*why, dosName);
  const auto host = hostOf(dosName);
  // A symbolic link planted under the new table's name would have us empty
  // whatever file it names.
  int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  // With O_NOFOLLOW, ELOOP means the last part of the name is a symbolic link.
  if (fd < 0 && errno == ELOOP)
    engineError("tabela se ne pravi preko simbolicke veze (will not create a table through a symbolic link)", dosName);
  if (fd < 0) engineError(systemReason("tabela se ne moze napraviti", "cannot create"), dosName);
  FdGuard guard{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) engineError("nije fajl tabele (not a table file)", dosName);
  // An existing file is replaced only when nobody has it open.
  switch (locks::tryLock(fd, locks::kOpenByte, 1, true)) {
    case locks::Result::Placed: break;
    // Creating is refused while anyone holds the open byte, whether shared or exclusive.
    case locks::Result::Busy: engineError("tabela je u upotrebi (table is in use)", dosName);
    case locks::Result::Failed: engineError(systemReason("tabela se ne moze zakljucati", "cannot lock"), dosName);
  }
  const format::Header header = format::makeHeader(fields);
  std::string bytes = format::encodeHeader(header);
  // A new table is its header followed by the end mark, with no records.
  bytes += format::kEndOfFile;
  // Truncating only after the exclusive lock means a table that someone has open is never emptied.
  if (::ftruncate(fd, 0) != 0 || !rawWrite(fd, 0, bytes) || ::fsync(fd) != 0)
    engineError(systemReason("tabela se ne moze upisati", "cannot write"), dosName);
  flushFolderOf(host);
}

Table::~Table() {
  // No error may leave a destructor: write what can be written, quietly.
  if (recordDirty_ && !eof_ && !mode_.readOnly) {
    rawWrite(fd_, recordOffset(recno_), record_);
    headerDirty_ = unflushed_ = true;
  }
  if (headerDirty_) {
    header_.updated = format::today();
    // Only the first three encoded bytes are written, so the stored record count stays as it is;
    // appends write the count themselves.
    rawWrite(fd_, 1, format::encodeCountAndDate(header_).substr(0, 3));
    unflushed_ = true;
  }
  if (unflushed_) ::fsync(fd_);
  ::close(fd_);
}

int Table::fieldIndex(std::string_view name) const {
  // Matching ignores case and surrounding spaces: " name " is looked up as "NAME". An empty or
  // all-space name gives -1.
  const std::string want = text::upperCp1252(name);
  std::size_t b = want.find_first_not_of(' ');
  std::size_t e = want.find_last_not_of(' ');
  if (b == std::string::npos) return -1;
  const std::string key = want.substr(b, e - b + 1);
  for (std::size_t i = 0; i < header_.fields.size(); ++i)
    if (header_.fields[i].name == key) return static_cast<int>(i);
  return -1;
}

std::uint64_t Table::recordOffset(std::uint32_t recno) const {
  // Record numbers start at 1; with a header of 97 bytes and records of 20, record 3 starts at 97
  // + 2*20 = 137.
  return header_.headerLength + static_cast<std::uint64_t>(recno - 1) * header_.recordLength;
}

void Table::writeAt(std::uint64_t offset, std::string_view bytes) {
  if (!rawWrite(fd_, offset, bytes)) fail(systemReason("greska pri upisu u tabelu", "write error"));
  unflushed_ = true;
}

void Table::refreshCount() {
  // Other holders of a shared table may have added records since.
  char prefix[format::kPrefixSize];
  std::string why;
  long long got = files::readFullyAt(fd_, prefix, sizeof prefix, 0);
  // A failed read or an unparsable prefix counts as a changed header.
  auto now = got < 0 ? std::nullopt : format::parsePrefix(std::string_view(prefix, static_cast<std::size_t>(got)), &why);
  if (!now || now->headerLength != header_.headerLength || now->recordLength != header_.recordLength)
    fail("zaglavlje tabele je promenjeno (table header changed while open)");
  struct stat st {};
  if (::fstat(fd_, &st) != 0) fail(systemReason("tabela se ne moze citati", "cannot read"));
  const std::uint64_t needed =
      header_.headerLength + static_cast<std::uint64_t>(now->recordCount) * header_.recordLength;
  // A count that would place records past the end of the file is refused; for example, header 97,
  // length 20 and count 10 need 297 bytes.
  if (needed > static_cast<std::uint64_t>(st.st_size))
    fail("broj zapisa prelazi podatke fajla (record count beyond the file's data)");
  header_.recordCount = now->recordCount;
}

std::uint32_t Table::recCount() {
  // An exclusive holder is the only writer, so its cached count is current.
  if (!mode_.exclusive) refreshCount();
  return header_.recordCount;
}

void Table::readRecord() {
  long long got = files::readFullyAt(fd_, record_.data(), record_.size(), recordOffset(recno_));
  // A short read means the record lies past the file's data.
  if (got != static_cast<long long>(record_.size()))
    fail("zapis je izvan podataka fajla (record beyond the file's data)");
}

void Table::goTo(std::uint32_t recno) {
  // Any pending edit goes to the old record before the move.
  writePending();
  const std::uint32_t count = recCount();
  if (recno >= 1 && recno <= count) {
    recno_ = recno;
    eof_ = false;
    readRecord();
  } else {
    // Past the end, recno_ is one beyond the last record, held at the maximum so it cannot wrap;
    // with 5 records, goTo(9) leaves recno_ at 6, eof_ true and a blank buffer.
    recno_ = count == std::numeric_limits<std::uint32_t>::max() ? count : count + 1;
    eof_ = true;
    record_ = format::blankRecord(header_);
  }
}

void Table::skip(long count) {
  // Computed in long long so that the result is clamped instead of wrapping; recno 3 with
  // skip(-10) goes to record 1.
  long long target = static_cast<long long>(recno_) + count;
  if (target < 1) target = 1;
  if (target > std::numeric_limits<std::uint32_t>::max()) target = std::numeric_limits<std::uint32_t>::max();
  goTo(static_cast<std::uint32_t>(target));
}

Value Table::get(int index) const {
  const FieldDef& f = header_.fields[static_cast<std::size_t>(index)];
  // Field offsets count from after the record's leading byte.
  const auto at = static_cast<std::size_t>(1 + header_.offsets[static_cast<std::size_t>(index)]);
  return format::decode(f, std::string_view(record_).substr(at, static_cast<std::size_t>(f.length)));
}

void Table::put(int index, const Value& value) {
  const FieldDef& f = header_.fields[static_cast<std::size_t>(index)];
  if (mode_.readOnly) fail("tabela je otvorena samo za citanje (table is read-only)");
  auto bytes = format::encode(f, value);
  if (!bytes) fail("pogresan tip podatka za polje " + f.name + " (wrong data type)");
  // At end of file the value is checked for type but not stored.
  if (eof_) return;
  // In shared use, this work area must hold either the whole table or this record.
  if (!mode_.exclusive && !tableLocked_ && lockedRecord_ != recno_)
    fail("zapis nije zakljucan (record not locked)");
  record_.replace(static_cast<std::size_t>(1 + header_.offsets[static_cast<std::size_t>(index)]), bytes->size(),
                  *bytes);
  recordDirty_ = true;
}

void Table::writePending() {
  // The flag is cleared before the write, so a failed write is not tried again on the next move.
  if (!recordDirty_) return;
  recordDirty_ = false;
  if (eof_) return;
  writeAt(recordOffset(recno_), record_);
  // Marks the header so its date is updated at commit or close.
  headerDirty_ = true;
}

void Table::writeCountAndDate() {
  header_.updated = format::today();
  writeAt(1, format::encodeCountAndDate(header_));
  headerDirty_ = false;
}

bool Table::appendRecord(const std::string& record, bool lockIt) {
  if (mode_.readOnly) fail("tabela je otvorena samo za citanje (table is read-only)");
  writePending();
  const bool shared = !mode_.exclusive;
  if (shared) {
    // The append byte makes shared adders take turns, so two of them never take the same new
    // record number.
    switch (locks::tryLock(fd_, locks::kAppendByte, 1, true)) {
      case locks::Result::Placed: break;
      case locks::Result::Busy: return false;
      case locks::Result::Failed: fail(systemReason("tabela se ne moze zakljucati", "cannot lock"));
    }
  }
  // Releases the append byte on every exit from this function, early returns included.
  struct AppendByte {
    int fd;
    bool held;
    ~AppendByte() {
      if (held) locks::unlock(fd, locks::kAppendByte, 1);
    }
  } appendByte{fd_, shared};

  // Read again under the append byte, so the new number follows the latest count.
  if (shared) refreshCount();
  if (header_.recordCount == std::numeric_limits<std::uint32_t>::max()) fail("tabela je puna (table full)");
  const std::uint32_t n = header_.recordCount + 1;
  // Outside exclusive use and without a table lock, lockIt trades any held record lock for a lock
  // on the new record; if that is busy, nothing is appended.
  if (shared && lockIt && !tableLocked_) {
    if (lockedRecord_) locks::unlock(fd_, locks::recordByte(lockedRecord_), 1);
    lockedRecord_ = 0;
    switch (locks::tryLock(fd_, locks::recordByte(n), 1, true)) {
      case locks::Result::Placed: lockedRecord_ = n; break;
      case locks::Result::Busy: return false;
      case locks::Result::Failed: fail(systemReason("zapis se ne moze zakljucati", "cannot lock"));
    }
  }
  // The record and the end mark first, the count after: a crash between
  // the two leaves the old, consistent table with a few spare bytes.
  writeAt(recordOffset(n), record + format::kEndOfFile);
  header_.recordCount = n;
  writeCountAndDate();
  recno_ = n;
  eof_ = false;
  // The appended record becomes the current one; it is already on disk, so it is not dirty.
  record_ = record;
  return true;
}

bool Table::appendBlank() { return appendRecord(format::blankRecord(header_), true); }

bool Table::appendFrom(Table& source) {
  if (mode_.readOnly) fail("tabela je otvorena samo za citanje (table is read-only)");
  bool tookLock = false;
  if (!mode_.exclusive && !tableLocked_) {
    // A shared table is locked whole for the copy, and that lock is released again on each exit.
    if (!lockTable()) return false;
    tookLock = true;
  }
  std::vector<int> from;
  // Fields are matched by name; a field the source lacks gets -1 and stays blank.
  for (const auto& f : header_.fields) from.push_back(source.fieldIndex(f.name));
  const std::uint32_t total = source.recCount();
  for (std::uint32_t r = 1; r <= total; ++r) {
    source.goTo(r);
    std::string rec = format::blankRecord(header_);
    // The source's leading byte is copied unchanged.
    rec[0] = source.record_[0];
    for (std::size_t i = 0; i < header_.fields.size(); ++i) {
      if (from[i] < 0) continue;
      // Fields of the same name but another kind stay blank.
      auto bytes = format::encode(header_.fields[i], source.get(from[i]));
      if (bytes) rec.replace(static_cast<std::size_t>(1 + header_.offsets[i]), bytes->size(), *bytes);
    }
    // The table lock already covers the new records, so no record lock is asked for; a busy append
    // byte stops the copy partway and keeps the records already added.
    if (!appendRecord(rec, false)) {
      if (tookLock) unlock();
      return false;
    }
  }
  if (tookLock) unlock();
  return true;
}

void Table::zap() {
  if (mode_.readOnly) fail("tabela je otvorena samo za citanje (table is read-only)");
  if (!mode_.exclusive) fail("brisanje svih zapisa trazi iskljucivo koriscenje (zap needs exclusive use)");
  // A pending edit is discarded rather than written into the truncated file.
  recordDirty_ = false;
  if (::ftruncate(fd_, header_.headerLength) != 0) fail(systemReason("tabela se ne moze skratiti", "cannot truncate"));
  writeAt(header_.headerLength, std::string(1, format::kEndOfFile));
  header_.recordCount = 0;
  writeCountAndDate();
  goTop();
}

bool Table::lockTable() {
  writePending();
  // An exclusive holder needs no lock bytes and only notes the table lock.
  if (mode_.exclusive) return tableLocked_ = true;
  // A held record lock is released first, so the work area holds one lock at a time.
  if (lockedRecord_) locks::unlock(fd_, locks::recordByte(lockedRecord_), 1);
  lockedRecord_ = 0;
  switch (locks::tryLock(fd_, locks::kRecords, 0, true)) {
    case locks::Result::Placed: tableLocked_ = true; return true;
    case locks::Result::Busy: return false;
    case locks::Result::Failed: fail(systemReason("tabela se ne moze zakljucati", "cannot lock"));
  }
  return false;
}

bool Table::lockRecord() {
  writePending();
  if (mode_.exclusive) return true;
  // One lock at a time per work area: a record lock replaces the others.
  locks::unlock(fd_, locks::kRecords, 0);
  tableLocked_ = false;
  lockedRecord_ = 0;
  const std::uint32_t n = recno_;  // at end of file the place of the next record
  switch (locks::tryLock(fd_, locks::recordByte(n), 1, true)) {
    case locks::Result::Placed: lockedRecord_ = n; return true;
    case locks::Result::Busy: return false;
    case locks::Result::Failed: fail(systemReason("zapis se ne moze zakljucati", "cannot lock"));
  }
  return false;
}

void Table::unlock() {
  writePending();
  if (!mode_.exclusive) locks::unlock(fd_, locks::kRecords, 0);
  tableLocked_ = false;
  lockedRecord_ = 0;
}

// Errors when flushing are reported here; the destructor flushes without reporting.
void Table::commit() {
  writePending();
  if (headerDirty_) {
    header_.updated = format::today();
    writeAt(1, format::encodeCountAndDate(header_).substr(0, 3));
    headerDirty_ = false;
  }
  if (::fsync(fd_) != 0) fail(systemReason("tabela se ne moze upisati na disk", "cannot flush"));
  unflushed_ = false;
}

}  // namespace platform::dbf
