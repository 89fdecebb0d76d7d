/*
 * Empties a temporary folder named after the test and the process id, so test processes running
 * side by side keep separate documents, and points the engine there.
 */
#include "support/gamedirs.hpp"

#include <unistd.h>

#include "engine/files.hpp"

namespace testsupport {

std::filesystem::path useFreshDocuments(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gm2-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::files::setResourceDirectory(GRIDMERE_RUNTIME_DIR);
    engine::files::setDocumentsDirectory(dir);
    return dir;
}

}  // namespace testsupport
