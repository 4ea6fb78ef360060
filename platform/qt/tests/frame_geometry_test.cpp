// The file that keeps the frame's geometry between runs.
#include "platform/qt/frame_geometry.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/qt/tests/temporary_config.h"

namespace qtdisplay::testing {
namespace {

// TemporaryConfig supplies the expected path, so the function is compared with the same place that
// the other tests read and write.
TEST(FrameGeometryFileTest, TheFileIsFrameIniInTheConfigurationFolder) {
  TemporaryConfig config;
  EXPECT_EQ(FrameGeometryFile(), config.FrameFile());
}

// Saves twice over a file that already holds a comment and another section, checking what loads
// back and the exact text on disk.
TEST(FrameGeometryFileTest, AKeptGeometryReadsBackAndTheFileKeepsItsOtherLines) {
  TemporaryConfig config;
  config.WriteFrameFile("; puesto por la persona\n[Otra]\nClave=1\n");
  // A negative X is a legal position and must survive the round trip; a width or height has to be
  // positive, as the malformed cases show.
  const FrameGeometry kept{QRect(-20, 35, 640, 480), true};
  ASSERT_EQ(SaveFrameGeometry(FrameGeometryFile(), kept), "");
  EXPECT_EQ(LoadFrameGeometry(FrameGeometryFile()), kept);
  EXPECT_EQ(config.ReadFrameFile(),
            "; puesto por la persona\n[Otra]\nClave=1\n\n"
            "[Frame]\nX=-20\nY=35\nWidth=640\nHeight=480\nMaximized=1\n");

  // This save meets a file that already has a [Frame] section, so loading must give these values
  // and not the first ones.
  const FrameGeometry moved{QRect(10, 12, 300, 200), false};
  ASSERT_EQ(SaveFrameGeometry(FrameGeometryFile(), moved), "");
  EXPECT_EQ(LoadFrameGeometry(FrameGeometryFile()), moved);
  // Replaced in one step: no temporary file is left beside it.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(config.FrameFile().parent_path())) {
    files += entry.is_regular_file();
  }
  EXPECT_EQ(files, 1);
}

TEST(FrameGeometryFileTest, SavingMakesTheFolderWhenItIsMissing) {
  TemporaryConfig config;
  ASSERT_FALSE(std::filesystem::exists(config.FrameFile().parent_path()));
  // The result is an error text, and empty means the save worked.
  ASSERT_EQ(SaveFrameGeometry(FrameGeometryFile(), {QRect(0, 0, 100, 80), false}), "");
  EXPECT_TRUE(std::filesystem::exists(config.FrameFile()));
}

TEST(FrameGeometryFileTest, WithoutAFileThereIsNoGeometry) {
  TemporaryConfig config;
  EXPECT_EQ(LoadFrameGeometry(FrameGeometryFile()), std::nullopt);
  EXPECT_EQ(LoadFrameGeometry({}), std::nullopt);
  EXPECT_NE(SaveFrameGeometry({}, {QRect(0, 0, 100, 80), false}), "");
}

// Among the faults are Maximized missing or 2, a size of zero or below, letters after a number as
// in 300px, 99999999999 beyond a 32-bit int, 70000 which fits an int but is refused as a width,
// and keys outside [Frame]. One bad value discards the whole geometry.
TEST(FrameGeometryFileTest, AMalformedFileGivesNoGeometry) {
  const char* const malformed[] = {
      "",
      "[Frame]\nX=1\nY=2\nWidth=300\nHeight=200\n",
      "[Frame]\nX=1\nY=2\nWidth=300\nHeight=200\nMaximized=2\n",
      "[Frame]\nX=1\nY=2\nWidth=0\nHeight=200\nMaximized=0\n",
      "[Frame]\nX=1\nY=2\nWidth=300\nHeight=-5\nMaximized=0\n",
      "[Frame]\nX=uno\nY=2\nWidth=300\nHeight=200\nMaximized=0\n",
      "[Frame]\nX=1\nY=2\nWidth=300px\nHeight=200\nMaximized=0\n",
      "[Frame]\nX=1\nY=2\nWidth=99999999999\nHeight=200\nMaximized=0\n",
      "[Frame]\nX=1\nY=2\nWidth=70000\nHeight=200\nMaximized=0\n",
      "[Otra]\nX=1\nY=2\nWidth=300\nHeight=200\nMaximized=0\n",
      "X=1\nY=2\nWidth=300\nHeight=200\nMaximized=0\n",
      "[Frame]\nX=1\nY=2\nWid",
      "\x7f\x45\x4c\x46\x02\x01\x01\x00\x00\x00",
  };
  TemporaryConfig config;
  for (const char* text : malformed) {
    config.WriteFrameFile(text);
    EXPECT_EQ(LoadFrameGeometry(FrameGeometryFile()), std::nullopt) << text;
  }
  // The tolerated variations: a lower-case section name, blanks around key and value, and CRLF
  // line ends.
  config.WriteFrameFile("[frame]\r\n X = -3 \r\nY=2\r\nWidth=300\r\nHeight=200\r\nMaximized=0\r\n");
  // The outer parentheses keep the comma before false from splitting the macro's arguments.
  EXPECT_EQ(LoadFrameGeometry(FrameGeometryFile()), (FrameGeometry{QRect(-3, 2, 300, 200), false}));
}

}  // namespace
}  // namespace qtdisplay::testing
