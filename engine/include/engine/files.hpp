#pragma once
// Files in the three directories the game may touch: the resource directory (read-only data beside
// the executable), the documents directory (the game's own saved documents) and the temporary
// directory (downloads). Names given by the game are relative; a name that is empty, absolute or
// holds a ".." component is refused, so nothing outside these directories can be reached.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {

enum class Directory { Resource, Documents, Temporary };

// The directory itself (created on first use for documents and temporary files).
std::filesystem::path directory(Directory dir);

// Resource directory unless set: for a program installed as <prefix>/bin/<program>,
// <prefix>/share/<name> when that folder exists (<name> is the app identity's resource folder);
// otherwise the directory of the executable (a build folder).
void setResourceDirectory(const std::filesystem::path& path);
// The default above for an executable in `executableDirectory`.
std::filesystem::path defaultResourceDirectory(const std::filesystem::path& executableDirectory);
// Documents directory: $XDG_DATA_HOME/<name> (or ~/.local/share/<name>) unless set, where <name> is
// the app identity's documents directory.
void setDocumentsDirectory(const std::filesystem::path& path);
// Temporary directory: <system temp>/<prefix><uid>/<pid> unless set, <prefix> from the app identity;
// each process has its own, removed when it exits normally.
void setTemporaryDirectory(const std::filesystem::path& path);
// Back to the defaults above (tests).
void resetDirectories();

// True when the name is an acceptable relative name (no "..", not absolute, not empty, no NUL).
bool isSafeName(std::string_view name);

// The full path of a name in a directory, or nothing when the name is refused.
std::optional<std::filesystem::path> resolve(std::string_view name, Directory dir);

bool exists(std::string_view name, Directory dir);

// The whole file, or nothing when it cannot be read (or the name is refused).
std::optional<std::string> read(std::string_view name, Directory dir);

// Writes the file (replacing it; parent directories are made). The resource directory is read-only
// for the game: writing there is refused. Returns false on any failure.
bool write(std::string_view name, Directory dir, std::string_view content);

// Writes the content to `name + tempSuffix`, flushes it to disk and renames it over `name`, so that
// the file holds either the old or the new content, never neither. On failure the old file stays
// as it was and the temporary file is removed.
bool writeAtomic(std::string_view name, Directory dir, std::string_view content,
                 std::string_view tempSuffix = "tmp");

// Flushes a written file, or the directory's own entries (names made, renamed, removed), to disk.
// False when it cannot be opened or flushed.
bool syncFile(std::string_view name, Directory dir);
bool syncDirectory(Directory dir);
// Renames within one directory; an existing target is replaced atomically.
bool rename(std::string_view from, std::string_view to, Directory dir);

// Removes a file; false when there was none or it could not be removed.
bool remove(std::string_view name, Directory dir);

// Names of the entries of a subdirectory ("" for the directory itself), sorted; directories end in "/".
std::vector<std::string> list(std::string_view subdirectory, Directory dir);

}  // namespace engine::files
