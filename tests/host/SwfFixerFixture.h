// A fresh run of the host's file cache: storage root in a temporary folder, a virtual player,
// the log collected and the clock held still.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/filesystem/File.h"
#include "host/CacheFiles.h"
#include "host/SwfFixer.h"
#include "support/TestPaths.h"

namespace host {

class SwfFixerFixture : public ::testing::Test {
protected:
    static constexpr double kMinute = 60000;
    static constexpr double kHour = 60 * kMinute;
    static constexpr double kDay = 24 * kHour;

    SwfFixerFixture() {
        flash::filesystem::File::setStorageRoot(storage.path());
        now = std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
        fixer = newRun();
    }

    // Lets every asynchronous write close.
    void settle() { ASSERT_TRUE(player.runUntil([] { return CacheFiles::writesInFlight() == 0; }, 5000)); }
    // A run of the cache that logs here and reads the held clock.
    std::shared_ptr<SwfFixer> newRun() {
        return std::make_shared<SwfFixer>([this](const std::u16string& line) { logged.push_back(line); },
                                          [this] { return now; });
    }
    // A new run of the app: memory forgotten, the disk kept.
    void restart() {
        fixer = newRun();
        logged.clear();
    }
    std::filesystem::path diskPath(const std::shared_ptr<flash::filesystem::File>& f) const { return f->path(); }
    // Makes a file look as if it was written `age` ms before the held clock.
    void age(const std::filesystem::path& file, double ageMs) const {
        const auto when = std::chrono::system_clock::time_point(
            std::chrono::milliseconds(static_cast<int64_t>(now - ageMs)));
        std::filesystem::last_write_time(file, std::chrono::file_clock::from_sys(when));
    }
    bool logHas(const std::u16string& line) const {
        for (const auto& l : logged)
            if (l == line) return true;
        return false;
    }
    static std::shared_ptr<flash::utils::ByteArray> bytes(const std::string& s) {
        return flash::utils::ByteArray::fromBytes(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
    }

    testsupport::TempDir storage;
    flash::Player player;
    std::vector<std::u16string> logged;
    double now = 0;
    std::shared_ptr<SwfFixer> fixer;
};

}  // namespace host
