/*
 * Checks how a clip folder is chosen and how a stored clip path is moved onto it. The choice takes
 * a working directory and an ordered list of candidates, so its tests build real directories under
 * TempDir; the path rewrite works on text and runs from a table.
 */
#include "platform/clip_folder.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "test_files.h"

namespace pelora {
namespace {

using test::TempDir;

TEST(ClipFolder, TheWorkingDirectoryWaveFolderWins) {
    TempDir work, installed;
    std::filesystem::create_directories(installed.file("share/pelora/wave"));
    const std::vector<std::string> folders = {installed.file("share/pelora/wave")};

    // Nothing named wave is in the working directory yet. Once it is there the answer is the
    // relative "wave", not a full path.
    EXPECT_EQ(choose_clip_folder(work.path(), folders), installed.file("share/pelora/wave"));
    std::filesystem::create_directory(work.file("wave"));
    EXPECT_EQ(choose_clip_folder(work.path(), folders), "wave");
}

TEST(ClipFolder, TakesTheFirstInstalledFolderThatExists) {
    TempDir work, first, second;
    std::filesystem::create_directory(second.file("wave"));
    // A file named like the folder is no clip folder.
    test::write_bytes(first.file("wave"), "");
    EXPECT_EQ(choose_clip_folder(work.path(), {"", first.file("wave"), second.file("wave")}), second.file("wave"));
    // A plain file and an absent name leave no candidate, so the relative "wave" comes back
    // although no such folder exists.
    EXPECT_EQ(choose_clip_folder(work.path(), {first.file("wave"), first.file("none")}), "wave");
    EXPECT_EQ(choose_clip_folder(work.path(), {}), "wave");
}

TEST(ClipFolder, OnlyTheLeadingClipFolderIsReplaced) {
    // The first component has to match whole: "waves\on.wav" and a bare "wave" keep their names.
    // Backslashes turn into the separator even where no folder is replaced.
    struct Case {
        const char* clip_path;
        const char* folder;
        char separator;
        const char* file;
    } cases[] = {
        {"wave\\on.wav", "wave", '/', "wave/on.wav"},
        {"wave\\ .wav", "wave", '/', "wave/ .wav"},
        {"a\\b\\c", "wave", '/', "a/b/c"},
        {"wave\\on.wav", "/usr/share/pelora/wave", '/', "/usr/share/pelora/wave/on.wav"},
        {"wave\\on.wav", "C:\\Pelora\\wave", '\\', "C:\\Pelora\\wave\\on.wav"},
        {"waves\\on.wav", "/opt/wave", '/', "waves/on.wav"},
        {"wave", "/opt/wave", '/', "wave"},
        {"other\\wave\\on.wav", "/opt/wave", '/', "other/wave/on.wav"},
        {"", "/opt/wave", '/', ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clip_path_in(c.clip_path, c.folder, c.separator), c.file) << c.clip_path << " in " << c.folder;
}

}  // namespace
}  // namespace pelora
