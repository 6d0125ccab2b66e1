#pragma once
// Work files: the files a run makes for itself beside the data (the
// message file of an unpack run, a container being written, a report being
// replaced). Each carries a mark (an extended attribute) and is locked
// while its run lives, so that a later run tells them from data: it never
// packs one, and removes one that a run killed midway left behind. Where
// the file system keeps no extended attributes nothing is marked, and such
// a file is treated as data.
#include <filesystem>
#include <string_view>

namespace platform::files {

// Marks the open file as a work file of this process and locks it (an
// open-file-description lock, gone when the descriptor is closed). False
// when the file system cannot carry the mark.
bool markWorkFile(int fd);

// True when the file carries the mark.
bool isWorkFile(const std::filesystem::path& path);

// Removes the file when it is a marked work file that no live run holds.
// True when it was removed.
bool removeStaleWorkFile(const std::filesystem::path& path);

// Removes the stale work files of the folder whose names begin and end as
// given; one reading of the folder.
void removeStaleWorkFiles(const std::filesystem::path& folder, std::string_view prefix, std::string_view suffix);

}  // namespace platform::files
