// The committed pictures are exactly what fokarium-assetgen draws, so they cannot drift apart.
#include "tests/assets/asset_readers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// A fresh folder under the temporary directory, removed again at the end of the test.
class TemporaryFolder {
public:
    // The folder name joins the process id with the running test's name, so each test gets its own
    // folder; the constructor reads the current test's info, so build one only inside a test body.
    TemporaryFolder()
        : path_(fs::temp_directory_path() /
                ("fokarium-assets-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // Clears anything left behind by an earlier run with the same process id and test name, so
        // the folder starts empty.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TemporaryFolder() {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // Copies are deleted so that exactly one object removes the folder.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Runs the generator through the shell with stderr discarded, and returns its exit status, or -1
// when it did not exit normally (for example, killed by a signal). The caller single-quotes the
// paths it passes.
int runGenerator(const std::string& arguments) {
    const std::string command = "'" FOKARIUM_ASSETGEN "' " + arguments + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Returns the relative paths of regular files only, so two trees compare by name; the set orders
// them and leaves folders out.
std::set<std::string> filesUnder(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            names.insert(fs::relative(entry.path(), folder).string());
        }
    }
    return names;
}

TEST(Assets, GeneratorReproducesTheCommittedFilesByteForByte) {
    const TemporaryFolder output;
    // The output folder is the generator's only argument, and a run that draws everything must
    // exit with 0.
    ASSERT_EQ(runGenerator("'" + output.path().string() + "'"), 0);
    const std::set<std::string> drawn = filesUnder(output.path());
    EXPECT_EQ(drawn, filesUnder(FOKARIUM_ASSET_DIR)) << "the same set of files";
    EXPECT_EQ(drawn.size(), 13u); // four pictures and nine menu icons
    for (const std::string& name : drawn) {
        SCOPED_TRACE(name);
        // Compares whole file contents; the message tells how to refresh the committed copies when
        // they differ.
        EXPECT_TRUE(assettest::readBytes(output.path() / name) ==
                    assettest::readBytes(assettest::assetPath(name)))
            << "regenerate with: cmake --build <build-dir> --target fokarium-assets";
    }
}

TEST(Assets, GeneratorReportsMisuseAndUnwritableFolders) {
    // A run with no folder argument must exit with status 2.
    EXPECT_EQ(runGenerator(""), 2) << "no folder given";
    const TemporaryFolder output;
    const fs::path blocker = output.path() / "a-file";
    { std::ofstream(blocker) << "not a folder"; }
    EXPECT_EQ(runGenerator("'" + (blocker / "out").string() + "'"), 1);
}

} // namespace
