#pragma once
// A fresh directory under the system temp directory for one test, removed afterwards, and the
// engine's file directories pointed into it.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/files.hpp"

namespace servicestest {

class ScratchDirs {
  public:
    ScratchDirs() {
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("gm2-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "res");
        engine::files::setResourceDirectory(root_ / "res");
        engine::files::setDocumentsDirectory(root_ / "docs");
        engine::files::setTemporaryDirectory(root_ / "tmp");
    }
    ~ScratchDirs() {
        engine::files::resetDirectories();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
};

}  // namespace servicestest
