/*
 * Tests the include scanner at three levels: the directives of one text in memory, small source
 * trees written to a temporary directory, and the real tree at TOBRI_SOURCE_DIR. The tree tests
 * write files with Write, run a scan over the root and compare the offences, which come in path
 * order. The last two tests are the ones that guard the project itself: they fail when a source
 * breaks the layers, and Described then lists each offence.
 */
#include "layering/include_scan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/testing/temp_directory.h"

namespace layering {
namespace {

// The stream is a temporary that closes at the end of its statement, so the text is on file before
// a scan opens it.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

std::string Described(const std::vector<Offence>& offences) {
  std::string text;
  for (const Offence& offence : offences) {
    text += offence.file + ":" + std::to_string(offence.line) + ": includes " + offence.included +
            ": " + offence.rule + "\n";
  }
  return text;
}

TEST(IncludeScanTest, ReadsEveryDirectiveWithItsLine) {
  std::istringstream source(
      "#pragma once\n"
      "#include \"platform/runtime/core/event.h\"\n"
      "  #  include <vector>\n"
      "// #include \"suite/qx55/qx55.h\"\n"
      "#define INCLUDE_NOTHING 1\n"
      "#include\t<QWidget>  // the widget\n");
  const std::vector<Include> includes = IncludesOf(source);
  ASSERT_EQ(includes.size(), 3U);
  EXPECT_EQ(includes[0].line, 2);
  EXPECT_EQ(includes[0].included, "platform/runtime/core/event.h");
  EXPECT_EQ(includes[0].form, IncludeForm::Quoted);
  EXPECT_EQ(includes[1].line, 3);
  EXPECT_EQ(includes[1].included, "vector");
  EXPECT_EQ(includes[1].form, IncludeForm::Angled);
  // A tab before the bracket and a comment after it do not disturb the match.
  EXPECT_EQ(includes[2].line, 6);
  EXPECT_EQ(includes[2].included, "QWidget");
}

// A small tree with one include up the layers, one Qt include outside the display and one program
// file that reaches into the suite past the shell.
TEST(IncludeScanTest, ReportsEachOffenceOfATreeWithFileAndLine) {
  const test_support::TempDirectory root;
  Write(root.Path() / "platform/runtime/core/event.h", "#pragma once\n#include <string>\n");
  Write(root.Path() / "platform/runtime/core/threads.h",
        "#pragma once\n#include \"platform/runtime/core/event.h\"\n"
        "#include \"platform/classlib/levels.h\"\n");
  Write(root.Path() / "platform/classlib/levels.h", "#pragma once\n#include <QString>\n");
  Write(root.Path() / "suite/qx55/qx55.h", "#include \"platform/classlib/levels.h\"\n");
  Write(root.Path() / "tobri/shell/libraries.h", "#include \"suite/qx55/qx55.h\"\n");
  Write(root.Path() / "tobri/frame/frame.cpp",
        "#include \"tobri/shell/libraries.h\"\n\n#include \"suite/qx55/qx55.h\"\n");
  // Holds an include that would be refused in a source, but .txt is not a scanned extension, so it
  // must add no offence.
  Write(root.Path() / "tobri/frame/notes.txt", "#include \"suite/qx55/qx55.h\"\n");
  // The scan walks every layered folder and would throw if this one were missing.
  std::filesystem::create_directories(root.Path() / "bench");

  const std::vector<Offence> offences = OffendingIncludes(root.Path());

  ASSERT_EQ(offences.size(), 3U) << Described(offences);
  EXPECT_EQ(offences[0].file, "platform/classlib/levels.h");
  EXPECT_EQ(offences[0].line, 2);
  EXPECT_EQ(offences[0].included, "QString");
  EXPECT_EQ(offences[1].file, "platform/runtime/core/threads.h");
  EXPECT_EQ(offences[1].line, 3);
  EXPECT_EQ(offences[1].included, "platform/classlib/levels.h");
  EXPECT_EQ(offences[1].rule, "up the layers");
  EXPECT_EQ(offences[2].file, "tobri/frame/frame.cpp");
  EXPECT_EQ(offences[2].line, 3);
  EXPECT_EQ(offences[2].included, "suite/qx55/qx55.h");
}

// A header reached through a chain of two includes, by one translation unit of its own folder, one
// test and one program file that should not reach it.
TEST(IncludeScanTest, FollowsEveryChainOfIncludesToANarrowHeader) {
  const test_support::TempDirectory root;
  Write(root.Path() / "suite/kev55/store/security_store.h", "#pragma once\n");
  // Names the header without its folder, so it counts only if the name is resolved against the
  // folder of the including file.
  Write(root.Path() / "suite/kev55/store/lookups.cpp", "#include \"security_store.h\"\n");
  Write(root.Path() / "suite/kev55/kev55.h", "#include \"suite/kev55/store/security_store.h\"\n");
  Write(root.Path() / "tobri/shell/libraries.h", "#include \"suite/kev55/kev55.h\"\n");
  Write(root.Path() / "tobri/tree/tree.cpp", "#include \"tobri/shell/libraries.h\"\n");
  Write(root.Path() / "tobri/tests/tree_test.cpp", "#include \"tobri/shell/libraries.h\"\n");
  Write(root.Path() / "tobri/frame/frame.cpp", "#include <vector>\n");
  std::filesystem::create_directories(root.Path() / "platform");
  std::filesystem::create_directories(root.Path() / "bench");

  // tree.cpp gets there through libraries.h and kev55.h. Those two headers reach it as well, but
  // are not listed because only .cpp files are.
  EXPECT_EQ(TranslationUnitsReaching(root.Path(), "suite/kev55/store/security_store.h"),
            (std::vector<std::string>{"suite/kev55/store/lookups.cpp", "tobri/tests/tree_test.cpp",
                                      "tobri/tree/tree.cpp"}));
  constexpr std::string_view kStoreFolder[] = {"suite/kev55/store/"};
  const NarrowHeader narrow[] = {{"suite/kev55/store/security_store.h", kStoreFolder}};
  const std::vector<Offence> offences = TooWideReaches(root.Path(), narrow);
  // Of the three files that reach the header, lookups.cpp is let off by its folder and
  // tree_test.cpp by "/tests/" in its path.
  ASSERT_EQ(offences.size(), 1U) << Described(offences);
  EXPECT_EQ(offences[0].file, "tobri/tree/tree.cpp");
}

TEST(IncludeLayers, EveryIncludeOfTheSourcesRunsDownTheLayers) {
  const std::vector<Offence> offences = OffendingIncludes(TOBRI_SOURCE_DIR);
  EXPECT_TRUE(offences.empty()) << Described(offences);
}

TEST(IncludeLayers, TheStoresHeadersReachOnlyTheFoldersNamedForThem) {
  const std::vector<Offence> offences = TooWideReaches(TOBRI_SOURCE_DIR, kNarrowHeaders);
  EXPECT_TRUE(offences.empty()) << Described(offences);
}

}  // namespace
}  // namespace layering
