#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "Classes.h"

namespace {
std::string Bytes(const TMemoryStream& s) {
  return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}
}  // namespace

TEST(TMemoryStream, WriteReadSeekAndGrowWithZeroGap) {
  TMemoryStream s;
  EXPECT_EQ(s.Write("abc", 3), 3);
  EXPECT_EQ(s.Position(), 3);
  EXPECT_EQ(s.Seek(2, soFromEnd), 5);  // beyond the end
  s.Write("Z", 1);
  EXPECT_EQ(Bytes(s), std::string("abc\0\0Z", 6));

  s.SetPosition(1);
  char buf[10] = {};
  EXPECT_EQ(s.Read(buf, 10), 5);
  EXPECT_EQ(std::string(buf, 2), "bc");
  EXPECT_EQ(s.Read(buf, 10), 0);
  EXPECT_EQ(s.Seek(-100, soFromCurrent), 0);

  s.SetPosition(6);
  s.SetSize(2);  // cutting moves a position beyond the end to the end
  EXPECT_EQ(s.Position(), 2);
  EXPECT_EQ(Bytes(s), "ab");
  s.Clear();
  EXPECT_EQ(s.Size(), 0);
  EXPECT_EQ(s.Position(), 0);
}

TEST(TMemoryStream, FileRoundTripAndFileErrors) {
  // A folder of this process: another run at the same time has its own.
  const auto dir = std::filesystem::temp_directory_path() / ("k47_vcl_test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "s.bin").string();
  TMemoryStream s;
  const std::string content("x\0\xFF\r\n", 5);
  s.Write(content.data(), 5);
  s.SetPosition(3);
  s.SaveToFile(file);  // writes everything, whatever the position
  TMemoryStream t;
  t.Write("old", 3);
  t.LoadFromFile(file);
  EXPECT_EQ(Bytes(t), content);
  EXPECT_EQ(t.Position(), 0);

  EXPECT_THROW(t.LoadFromFile((dir / "missing" / "x").string()), EFOpenError);
  EXPECT_THROW(s.SaveToFile((dir / "missing" / "x").string()), EFCreateError);
  try {
    s.SaveToFile((dir / "missing" / "x").string());
  } catch (const Exception& e) {  // the class library's base catches it
    EXPECT_NE(e.Message().find("missing"), std::string::npos);
  }

  // A link in the file's place is replaced by the file; its target stays.
  const auto ziel = dir / "ziel.bin";
  { std::ofstream(ziel, std::ios::binary) << "ziel"; }
  std::filesystem::remove(file);
  std::filesystem::create_symlink(ziel, file);
  s.SaveToFile(file);
  EXPECT_FALSE(std::filesystem::is_symlink(file));
  EXPECT_EQ(std::filesystem::file_size(file), 5u);
  EXPECT_EQ(std::filesystem::file_size(ziel), 4u);
  std::filesystem::remove_all(dir);
}

// Only a regular file (or a link to one) is read: a folder, a pipe without
// a writer and a device are refused at once, and the stream keeps what it held.
TEST(TMemoryStream, LoadsOnlyARegularFile) {
  const auto dir = std::filesystem::temp_directory_path() / ("k47_vcl_fifo-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "datei", std::ios::binary) << "inhalt"; }
  std::filesystem::create_symlink(dir / "datei", dir / "link");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  const struct {
    std::string name;
    bool gelesen;
  } faelle[] = {
      {(dir / "datei").string(), true}, {(dir / "link").string(), true},  {dir.string(), false},
      {(dir / "fifo").string(), false}, {"/dev/null", false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    TMemoryStream s;
    s.Write("alt", 3);
    if (f.gelesen) {
      s.LoadFromFile(f.name);
      EXPECT_EQ(Bytes(s), "inhalt");
    } else {
      EXPECT_THROW(s.LoadFromFile(f.name), EFOpenError);
      EXPECT_EQ(Bytes(s), "alt");
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(TStringList, TextSplitsAtCrLfAndCrLfAndStopsAtNul) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"\r\n", {""}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR: two line ends
      {"a\r\r\nb", {"a", "", "b"}},
      {std::string("a\nb\0c\nd", 7), {"a", "b"}},
  };
  for (const Case& c : cases) {
    TStringList l;
    l.Add("stale");
    l.SetText(c.text);
    ASSERT_EQ(l.Count(), static_cast<int>(c.lines.size())) << c.text;
    for (int i = 0; i < l.Count(); ++i) EXPECT_EQ(l[i], c.lines[static_cast<std::size_t>(i)]);
  }
  TStringList l;
  l.Add("a");
  l.Add("");
  EXPECT_EQ(l.Text(), "a\r\n\r\n");
  EXPECT_THROW(l.Strings(2), EStringListError);
  EXPECT_THROW(l[-1], EStringListError);
}

TEST(TStringList, StreamFormIsWindows1252FromThePosition) {
  TMemoryStream s;
  const char bytes[] = "skip|\xC4pfel\r\nGr\xFC\xDF";
  s.Write(bytes, sizeof bytes - 1);
  s.SetPosition(5);
  TStringList l;
  l.LoadFromStream(s);
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l[0], "Äpfel");
  EXPECT_EQ(l[1], "Grüß");

  TMemoryStream out;
  l.SaveToStream(out);
  EXPECT_EQ(Bytes(out), "\xC4pfel\r\nGr\xFC\xDF\r\n");
}
