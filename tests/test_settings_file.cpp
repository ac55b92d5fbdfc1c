// The settings file on disk: a missing file is quiet, a damaged one gives the
// defaults, one notice naming it and stays as it was; writing replaces the
// file whole, makes its folder, and on failure leaves the old file and no
// temporary file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>

#include <cstdlib>
#endif

#include "app/settings_file.h"

namespace {

namespace fs = std::filesystem;
using tamoril::LoadSettings;
using tamoril::SaveSettings;
using tamoril::Settings;

class SettingsFile : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("tamoril_settings_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Every entry of the folder, so that a temporary file left behind shows.
  std::string Entries() const {
    std::string names;
    for (const auto& e : fs::directory_iterator(folder_)) names += e.path().filename().string() + " ";
    return names;
  }

  fs::path folder_;
};

TEST_F(SettingsFile, MissingFileIsQuietDefaults) {
  // No file, and a file where a folder of its path should be.
  Write(Path("plain"), "not a folder");
  for (const std::string& path : {Path("settings"), Path("plain") + "/settings"}) {
    SCOPED_TRACE(path);
    const auto r = LoadSettings(path);
    EXPECT_EQ(r.settings, Settings{});
    EXPECT_EQ(r.notice, "");
  }
}

struct DamageCase {
  const char* what;
  std::string bytes;
  std::string notice_part;
  Settings want;
};

TEST_F(SettingsFile, DamagedFilesGiveDefaultsOneLineAndStayAsTheyWere) {
  Settings quiet;
  quiet.sound = false;
  const DamageCase cases[] = {
      {"garbage bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not a text file", {}},
      {"huge", std::string(1 << 20, 'x'), "larger than 4096 bytes", {}},
      {"unknown key", "sound = off\ncolour = blue\n", "line 2: unknown key 'colour'", quiet},
      {"bad value", "sound = maybe\n", "line 1: 'maybe' is not a value of 'sound'", {}},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Path("settings");
    Write(path, c.bytes);
    const auto r = LoadSettings(path);
    EXPECT_EQ(r.settings, c.want);
    EXPECT_NE(r.notice.find(path), std::string::npos) << r.notice;
    EXPECT_NE(r.notice.find(c.notice_part), std::string::npos) << r.notice;
    EXPECT_EQ(r.notice.find('\n'), std::string::npos) << r.notice;
    EXPECT_EQ(Read(path), c.bytes);
  }
}

TEST_F(SettingsFile, AFolderInItsPlaceIsNotRead) {
  const std::string path = Path("settings");
  fs::create_directory(path);
  const auto r = LoadSettings(path);
  EXPECT_EQ(r.settings, Settings{});
  EXPECT_NE(r.notice.find("not a regular file"), std::string::npos) << r.notice;
  EXPECT_TRUE(fs::is_directory(path));
}

#ifndef _WIN32
TEST_F(SettingsFile, AFifoInItsPlaceNeverBlocks) {
  // Nobody writes into the FIFO: a reader that waited for a writer would
  // hang here and the test's time limit would end it.
  const std::string path = Path("settings");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const auto r = LoadSettings(path);
  EXPECT_EQ(r.settings, Settings{});
  EXPECT_NE(r.notice.find("not a regular file"), std::string::npos) << r.notice;
}
#endif

TEST_F(SettingsFile, SavingMakesTheFoldersAndReadsBack) {
  const std::string path = (folder_ / "config" / "tamoril" / "settings").string();
  Settings s;
  s.fullscreen = true;
  s.width = 1896;
  s.height = 1359;
  s.scaling = tamoril::Scaling::kSmooth;
  EXPECT_EQ(SaveSettings(path, s), "");
  const auto r = LoadSettings(path);
  EXPECT_EQ(r.notice, "");
  EXPECT_EQ(r.settings, s);
  EXPECT_EQ(Read(path), tamoril::FormatSettings(s));
  // Only the file itself: no temporary file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "config" / "tamoril"), fs::directory_iterator{}), 1);
}

TEST_F(SettingsFile, SavingReplacesAnOlderFileWhole) {
  const std::string path = Path("settings");
  Write(path, "# an older file, longer than the new one will be\n" + std::string(3000, '#') + "\nsound = off\n");
  Settings s;
  EXPECT_EQ(SaveSettings(path, s), "");
  EXPECT_EQ(Read(path), tamoril::FormatSettings(s));
  EXPECT_EQ(Entries(), "settings ");
}

struct UnwritableCase {
  const char* what;
  std::string path;  // under the test's folder
};

TEST_F(SettingsFile, AFolderThatCannotBeMadeOrWrittenGivesOneLine) {
  // A file where a folder should be stops even a program running as root.
  Write(Path("plain"), "not a folder");
  fs::create_directory(Path("settings_is_a_folder"));
  Write(Path("settings_is_a_folder") + "/inside", "kept");
  const UnwritableCase cases[] = {
      {"the folder is a file", "plain/settings"},
      {"a folder above is a file", "plain/tamoril/settings"},
      {"a non-empty folder where the file should be", "settings_is_a_folder"},
  };
  for (const UnwritableCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Path(c.path);
    const std::string notice = SaveSettings(path, Settings{});
    EXPECT_NE(notice.find(path), std::string::npos) << notice;
    EXPECT_EQ(notice.find('\n'), std::string::npos) << notice;
    // Nothing changed and nothing left behind.
    EXPECT_EQ(Read(Path("plain")), "not a folder");
    EXPECT_EQ(Read(Path("settings_is_a_folder") + "/inside"), "kept");
    EXPECT_EQ(Entries().size(), std::string("plain settings_is_a_folder ").size()) << Entries();
  }
}

}  // namespace

#ifndef _WIN32
namespace {

struct PathCase {
  const char* what;
  const char* xdg_config_home;  // nullptr: unset
  const char* home;
  std::string want;  // empty: no place
};

TEST(SettingsPath, TableOfEnvironments) {
  const PathCase cases[] = {
      {"the XDG folder", "/x/config", "/home/p", "/x/config/tamoril/settings"},
      {"a relative XDG folder is ignored", "config", "/home/p", "/home/p/.config/tamoril/settings"},
      {"an empty XDG folder is ignored", "", "/home/p", "/home/p/.config/tamoril/settings"},
      {"no XDG folder", nullptr, "/home/p", "/home/p/.config/tamoril/settings"},
      {"no HOME either", nullptr, nullptr, ""},
      {"an empty HOME", nullptr, "", ""},
  };
  const auto set = [](const char* name, const char* value) {
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  };
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  const std::string kept_xdg = xdg ? xdg : "", kept_home = home ? home : "";
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.what);
    set("XDG_CONFIG_HOME", c.xdg_config_home);
    set("HOME", c.home);
    std::string why;
    EXPECT_EQ(tamoril::SettingsPath(why), c.want);
    EXPECT_EQ(why.empty(), !c.want.empty()) << why;
  }
  set("XDG_CONFIG_HOME", xdg ? kept_xdg.c_str() : nullptr);
  set("HOME", home ? kept_home.c_str() : nullptr);
}

}  // namespace
#endif
