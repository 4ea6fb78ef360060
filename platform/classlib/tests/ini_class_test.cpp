/*
 * Runs the INI class against real files in a temporary folder, comparing whole files byte for byte
 * after a write. The tests follow the life of an entry: read or defaulted, recorded, fetched while
 * pending, then written, dropped or refused. Tables cover entries that are refused, the reading of
 * numbers and places that cannot be written. A file's absence is checked on its own, because the
 * reading helper gives an empty string for a missing file too.
 */
#include "platform/classlib/ini_class.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/testing/table_rows.h"
#include "platform/testing/temp_directory.h"

namespace classlib {
namespace {

using test_support::PrintTo;

namespace fs = std::filesystem;

class IniClassTest : public ::testing::Test {
 protected:
  fs::path PathOf(const std::string& name) const { return folder_ / name; }

  fs::path Write(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps "\r\n" as written. The stream is a temporary, so the file is flushed and
    // closed before the path is returned.
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
    return PathOf(name);
  }

  static std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  // Must stay before folder_, which is initialized from it: members are built in the order they
  // are declared.
  test_support::TempDirectory temp_;
  const fs::path folder_ = temp_.Path();
};

// Besides good entries, the sample holds lines that must be kept but not read: an entry before any
// header, a line without '=', one without a key and a repeated key. The literal breaks after \xED
// because the next 'a' is a hex digit; \xE9 needs no break before 'r'.
constexpr const char* kSample =
    "orphan=before any section\r\n"
    "; Where the suite keeps its data\r\n"
    "# a comment = not an entry\r\n"
    "[Paths]\r\n"
    "  Store = /srv/kev55.db  \r\n"
    "Empty=\r\n"
    "not an entry\r\n"
    "=no key\r\n"
    "Store=a second one is not read\r\n"
    "\r\n"
    "[Company]\r\n"
    "Name = Compa\xF1\xED"
    "a Ib\xE9rica\r\n"
    "Year=2024\r\n";

TEST_F(IniClassTest, ReadsSectionsAndKeysWithoutRegardToCase) {
  INIClass ini;
  ini.Init(Write("TOBRI.INI", kSample).string());
  EXPECT_EQ(ini.Fetch("PATHS", "store"), "/srv/kev55.db");
  EXPECT_EQ(ini.Fetch(" paths ", "STORE "), "/srv/kev55.db");
  // The key is there with no value, so the default is not used.
  EXPECT_EQ(ini.Fetch("Paths", "Empty", "default"), "");
  EXPECT_EQ(ini.Fetch("company", "name"),
            "Compa\xF1\xED"
            "a Ib\xE9rica");
  EXPECT_EQ(ini.FetchLong("Company", "YEAR", 0), 2024);
  // The next three lookups name lines the parser passes over: one without '=', one with nothing
  // before '=', and one above the first header.
  EXPECT_EQ(ini.Fetch("Paths", "not an entry", "default"), "default");
  EXPECT_EQ(ini.Fetch("Paths", "", "default"), "default");
  EXPECT_EQ(ini.Fetch("", "orphan", "default"), "default");
  EXPECT_EQ(ini.Fetch("Paths", "# a comment", "default"), "default");
  EXPECT_EQ(ini.Fetch("Nowhere", "Store", "default"), "default");
  EXPECT_TRUE(ini.ReadOutcome().Ok()) << ini.ReadOutcome().Error();
}

TEST_F(IniClassTest, AMissingFileGivesTheDefaults) {
  INIClass ini;
  ini.Init(PathOf("absent.ini").string());
  EXPECT_EQ(ini.Fetch("Paths", "Store", "kev55.db"), "kev55.db");
  EXPECT_EQ(ini.FetchLong("Paths", "Port", -1), -1);
  EXPECT_TRUE(ini.ReadOutcome().Ok()) << ini.ReadOutcome().Error();
}

TEST_F(IniClassTest, AFileThatCannotBeReadGivesTheDefaultsAndSaysWhy) {
  const fs::path folder = PathOf("TOBRI.INI");
  // A directory under the file's name exists but cannot be read as a file, so this is a failed
  // read and not a missing file.
  fs::create_directory(folder);
  INIClass ini;
  ini.Init(folder.string());
  EXPECT_EQ(ini.Fetch("Paths", "Store", "kev55.db"), "kev55.db");
  const rt::Status read = ini.ReadOutcome();
  EXPECT_FALSE(read.Ok());
  EXPECT_NE(read.Error().find("cannot read the INI file: " + folder.string()), std::string::npos)
      << read.Error();
}

TEST_F(IniClassTest, UpdateIsSeenAtOnceAndWrittenByEndRun) {
  const fs::path file = PathOf("new.ini");
  INIClass ini;
  ini.Init(file.string());
  ASSERT_TRUE(ini.Update("Login", "User", "  ana  ").Ok());
  // Names the same entry in another case: it replaces the pending value, while the file later
  // shows the first spelling, "Login" and "User".
  ASSERT_TRUE(ini.Update("login", "USER", "berta").Ok());
  ASSERT_TRUE(ini.Update("Login", "Company", "01").Ok());
  EXPECT_EQ(ini.Fetch("LOGIN", "user"), "berta");
  EXPECT_FALSE(fs::exists(file));

  const rt::Status written = ini.EndRun();
  ASSERT_TRUE(written.Ok()) << written.Error();
  // A new file starts with its header, without a blank line before it, and uses "\n" because there
  // was no ending to copy.
  EXPECT_EQ(Read(file), "[Login]\nUser=berta\nCompany=01\n");
  // Nothing is pending any more, so this value comes from the document parsed after the write.
  EXPECT_EQ(ini.Fetch("Login", "User"), "berta");

  INIClass again;
  again.Init(file.string());
  EXPECT_EQ(again.Fetch("login", "user"), "berta");
  EXPECT_EQ(again.FetchLong("Login", "Company", -1), 1);
}

TEST_F(IniClassTest, EndRunKeepsEveryOtherLineAsItWas) {
  const fs::path file = Write("TOBRI.INI", kSample);
  // Sets a known mode, so that the check after EndRun can tell whether writing the file kept its
  // permissions.
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  INIClass ini;
  ini.Init(file.string());
  ASSERT_TRUE(ini.Update("paths", "STORE", "/srv/new.db").Ok());
  ASSERT_TRUE(ini.Update("Paths", "Backup", "/srv/backup").Ok());
  // "Empty" exists under [Paths] only, so here it has to become a new key of [Company] and leave
  // the other alone.
  ASSERT_TRUE(ini.Update("Company", "Empty", "x").Ok());
  ASSERT_TRUE(ini.Update("Display", "Font", "Tahoma").Ok());
  const rt::Status written = ini.EndRun();
  ASSERT_TRUE(written.Ok()) << written.Error();

  // Store's first line is rewritten without its trailing blanks, and its duplicate stays. Backup
  // follows that duplicate, the last entry of [Paths], and not the blank line below. The new
  // section gets a blank line before it, and all new lines end in "\r\n" like the rest.
  EXPECT_EQ(Read(file),
            "orphan=before any section\r\n"
            "; Where the suite keeps its data\r\n"
            "# a comment = not an entry\r\n"
            "[Paths]\r\n"
            "  Store = /srv/new.db\r\n"
            "Empty=\r\n"
            "not an entry\r\n"
            "=no key\r\n"
            "Store=a second one is not read\r\n"
            "Backup=/srv/backup\r\n"
            "\r\n"
            "[Company]\r\n"
            "Name = Compa\xF1\xED"
            "a Ib\xE9rica\r\n"
            "Year=2024\r\n"
            "Empty=x\r\n"
            "\r\n"
            "[Display]\r\n"
            "Font=Tahoma\r\n");
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640U);
  // The file must be alone in the folder: the write may leave no temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);

  // Written entries are no longer pending: a second EndRun writes nothing.
  fs::remove(file);
  EXPECT_TRUE(ini.EndRun().Ok());
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(IniClassTest, ALastLineWithoutItsEndingGetsOneBeforeNewLines) {
  // The first line sets the ending to "\n". The last line has none, so without a repair the new
  // entry would run on as "k=1j=2".
  const fs::path file = Write("short.ini", "[A]\nk=1");
  INIClass ini;
  ini.Init(file.string());
  ASSERT_TRUE(ini.Update("A", "j", "2").Ok());
  const rt::Status written = ini.EndRun();
  ASSERT_TRUE(written.Ok()) << written.Error();
  EXPECT_EQ(Read(file), "[A]\nk=1\nj=2\n");
}

TEST_F(IniClassTest, WithNothingPendingEndRunMakesNoFile) {
  const fs::path file = PathOf("never.ini");
  INIClass ini;
  ini.Init(file.string());
  EXPECT_TRUE(ini.EndRun().Ok());
  EXPECT_FALSE(fs::exists(file));

  ASSERT_TRUE(ini.Update("Login", "User", "ana").Ok());
  ini.Kill();
  // Once the pending entry is dropped, the lookup falls through to the document, which is empty,
  // and so to the default.
  EXPECT_EQ(ini.Fetch("Login", "User", "none"), "none");
  EXPECT_TRUE(ini.EndRun().Ok());
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(IniClassTest, ABareNameIsTheWorkingDirectorysFile) {
  Write("TOBRI.INI", "[Paths]\nStore=here.db\n");
  char previous[PATH_MAX];
  ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(::chdir(folder_.c_str()), 0);
  INIClass ini;
  ini.Init("TOBRI.INI");
  // The working directory belongs to the whole process, so it is put back before any check that
  // could leave the test early. It is also back before EndRun, which must still write to the
  // folder that was current at Init.
  const bool restored = ::chdir(previous) == 0;
  ASSERT_TRUE(restored);

  EXPECT_EQ(ini.Fetch("Paths", "Store"), "here.db");
  ASSERT_TRUE(ini.Update("Paths", "Store", "there.db").Ok());
  const rt::Status written = ini.EndRun();
  ASSERT_TRUE(written.Ok()) << written.Error();
  EXPECT_EQ(Read(PathOf("TOBRI.INI")), "[Paths]\nStore=there.db\n");
}

struct BadEntry {
  const char* name;
  const char* section;
  const char* key;
  const char* value;
};

class IniBadEntryTest : public IniClassTest, public ::testing::WithParamInterface<BadEntry> {};

TEST_P(IniBadEntryTest, IsRefusedWithAReasonAndNothingPending) {
  const BadEntry& row = GetParam();
  const fs::path file = PathOf("bad.ini");
  INIClass ini;
  ini.Init(file.string());
  const rt::Status refused = ini.Update(row.section, row.key, row.value);
  EXPECT_FALSE(refused.Ok());
  EXPECT_NE(refused.Error(), "");
  // The file is missing but could be made, so an entry left pending by the refusal would show up
  // here as a new file.
  EXPECT_TRUE(ini.EndRun().Ok());
  EXPECT_FALSE(fs::exists(file));
}

// Names of blanks only are trimmed first and count as empty. The last row shows that a '\r' alone
// is a line break too.
INSTANTIATE_TEST_SUITE_P(Refused, IniBadEntryTest,
                         ::testing::Values(BadEntry{"EmptySection", " ", "k", "v"},
                                           BadEntry{"BracketInSection", "a]b", "k", "v"},
                                           BadEntry{"EmptyKey", "S", "  ", "v"},
                                           BadEntry{"EqualsInKey", "S", "a=b", "v"},
                                           BadEntry{"KeyLikeAComment", "S", ";k", "v"},
                                           BadEntry{"KeyLikeAHeader", "S", "[k]", "v"},
                                           BadEntry{"LineBreakInValue", "S", "k", "one\ntwo"},
                                           BadEntry{"LineBreakInKey", "S", "k\r", "v"}),
                         test_support::RowName);

struct NumberCase {
  const char* name;
  const char* text;
  long expected;
};

class IniNumberTest : public IniClassTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(IniNumberTest, FetchLongReadsWholeNumbersOnly) {
  const NumberCase& row = GetParam();
  INIClass ini;
  ini.Init(Write("numbers.ini", std::string("[N]\nvalue=") + row.text + "\n").string());
  // The default of -99 is not the value of any readable row, so getting it back means the text was
  // refused.
  EXPECT_EQ(ini.FetchLong("N", "value", -99), row.expected);
}

// "12abc" is refused because the digits must reach the end of the value. The last row has twenty
// digits, more than a 64-bit long can hold.
INSTANTIATE_TEST_SUITE_P(
    Values, IniNumberTest,
    ::testing::Values(NumberCase{"Plain", "42", 42}, NumberCase{"Negative", "-7", -7},
                      NumberCase{"PlusSign", "+5", 5}, NumberCase{"Blanks", "  8  ", 8},
                      NumberCase{"Empty", "", -99}, NumberCase{"TrailingText", "12abc", -99},
                      NumberCase{"TwoSigns", "+-3", -99},
                      NumberCase{"TooLarge", "99999999999999999999", -99}),
    test_support::RowName);

// Root ignores permission bits, so each row makes a place that no one can write, whoever runs it.
struct UnwritableCase {
  const char* name;
  // A plain function pointer is enough because the rows' lambdas capture nothing; the folder is
  // passed in, as it does not exist yet when the table is built.
  void (*prepare)(const fs::path& folder);
  const char* file;
};

// Each row gets a new fixture and so a new folder, which keeps one row's preparation out of the
// next.
class IniUnwritableTest : public IniClassTest,
                          public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(IniUnwritableTest, EndRunReportsTheFailureAndKeepsTheEntry) {
  const UnwritableCase& row = GetParam();
  // Has to come before Init, which already tries to read the file in that place.
  row.prepare(folder_);
  INIClass ini;
  ini.Init(PathOf(row.file).string());
  ASSERT_TRUE(ini.Update("Login", "User", "ana").Ok());
  const rt::Status written = ini.EndRun();
  EXPECT_FALSE(written.Ok());
  // Both of EndRun's failure messages hold this word, so the check passes whether the place was
  // found unusable at Init or only when writing.
  EXPECT_NE(written.Error().find("cannot"), std::string::npos) << written.Error();
  EXPECT_EQ(ini.Fetch("Login", "User"), "ana");
}

// The rows differ in what stands in the way: a parent folder that was not made, a parent that is a
// regular file, and a directory under the file's own name.
INSTANTIATE_TEST_SUITE_P(
    Places, IniUnwritableTest,
    ::testing::Values(
        UnwritableCase{"MissingFolder", [](const fs::path&) {}, "missing/TOBRI.INI"},
        UnwritableCase{"FolderIsAFile",
                       [](const fs::path& folder) { std::ofstream(folder / "plain") << "x"; },
                       "plain/TOBRI.INI"},
        UnwritableCase{"NameIsAFolder",
                       [](const fs::path& folder) { fs::create_directory(folder / "TOBRI.INI"); },
                       "TOBRI.INI"}),
    test_support::RowName);

}  // namespace
}  // namespace classlib
