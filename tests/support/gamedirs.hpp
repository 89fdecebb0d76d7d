#pragma once
// Directories for tests that run the game: the real resource directory beside the built game, and
// a documents directory that is new and empty for this test process.
#include <filesystem>
#include <string>

namespace testsupport {

// Makes <temp>/gm2-<name>-<pid> afresh (removing what an earlier run left), points the engine's
// documents directory at it and its resource directory at the build's, and returns its path.
std::filesystem::path useFreshDocuments(const std::string& name);

}  // namespace testsupport
