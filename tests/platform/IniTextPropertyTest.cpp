// The settings text over generated hostile files: whatever a file holds,
// writing values into it gives back those values, leaves every other key as
// it was, and writing them again changes nothing.
#include <gtest/gtest.h>

#include <QString>
#include <cstdlib>
#include <random>
#include <string>

#include "IniProperty.h"
#include "IniText.h"

namespace {

namespace ini = platform::ini;
using Values = std::map<QString, QString>;

class HostileText {
 public:
  explicit HostileText(unsigned seed) : random_(seed) {}

  // A file of a few lines, each of them one of the shapes that have taken in
  // or hidden the lines after them.
  QByteArray Text() {
    QByteArray text = Chance(6) ? "\xEF\xBB\xBF" : "";
    const int lines = Pick(12);
    for (int i = 0; i < lines; ++i) {
      const int kind = Pick(10);
      if (kind < 2)
        text += Of(kSections);
      else if (kind < 8)
        text += Of(kKeys) + Of(kEquals) + Of(kTextValues);
      else if (kind < 9)
        text += Of(kOthers);
      else
        text += RandomBytes();
      if (i + 1 < lines || !Chance(3)) text += Of(kLineEnds);
    }
    return text;
  }

  // A few values for paths the text has and paths it has not.
  Values Changes(const Values& present) {
    Values changes;
    const int count = Pick(5);
    for (int i = 0; i < count; ++i) {
      QString path = QString::fromUtf8(Of(kChangeSections) + '/' + Of(kChangeKeys));
      if (!present.empty() && Chance(2)) {
        auto it = present.begin();
        std::advance(it, Pick(int(present.size())));
        if (IsPath(it->first)) path = it->first;
      }
      changes[path] = Value();
    }
    return changes;
  }

  // Filler for the text's last line, in a section of its own, that brings
  // the text to about bytes.
  QByteArray Filler(qsizetype bytes) {
    QByteArray filler = Chance(2) ? "[Filler]\nlong=" : "; ";
    filler += QByteArray(qMax<qsizetype>(0, bytes - filler.size() - 1), 'f');
    return filler + '\n';
  }

  int Pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random_)); }
  bool Chance(int oneIn) { return Pick(oneIn) == 0; }

 private:
  // A path as the store writes one: "Section/key" with neither empty, or a
  // key of [General] without '/'.
  static bool IsPath(const QString& path) {
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    return slash < 0 ? !path.isEmpty() : slash > 0 && slash + 1 < path.size();
  }

  template <size_t N>
  QByteArray Of(const char* const (&pool)[N]) {
    return pool[Pick(int(N))];
  }

  QByteArray RandomBytes() {
    QByteArray bytes;
    for (int i = Pick(8); i > 0; --i) bytes += char(Pick(256));
    return bytes;
  }

  QString Value() {
    if (Chance(3)) {
      QString value;
      for (int i = Pick(7); i > 0; --i) value += QChar(char16_t(Pick(4) ? Pick(0x80) : Pick(0x10000)));
      return value;
    }
    return QString::fromUtf8(Of(kChangeValues)) + (Chance(4) ? QString(QChar(0xFEFF)) : QString());
  }

  std::mt19937 random_;

  static constexpr const char* kSections[] = {
      "[Main]", "[Other]", "[General]", "[general]", "[%General]", "[Ma%20in]", "[Ma\"in]",
      "[Main", " [Other] ;c", "[\xEF\xBB\xBFMain]", "[Main\\", "[Ma\\in]", "[New]"};
  static constexpr const char* kKeys[] = {
      "Sound", "Skin", "FileName", "Black", "x", "a\\b", "k%41", "%U00E9", "\xEF\xBB\xBFk",
      " k ", "\"q\"k", "a;b", "", "k\\", "\\", "\"", "=x"};
  static constexpr const char* kEquals[] = {"=", " = ", "=\"", "\t=\t"};
  static constexpr const char* kTextValues[] = {
      "", "v", "\"q v\"", "\"open", "x\\", "x \\", "a\\\r", "a\\\n", "a\\\r\n", "a\\\n\r",
      "\"\xEF\xBB\xBF" "b\"", "\\n\xEF\xBB\xBF", "\xEF\xBB\xBF", "x;c", "@String(s)", "@@at",
      "\\x41\\101", "\"a\\", "  ", "\\", "x\r", "\"multi\nline\"", "\\\\", "\"a\\\r", "x \"",
      "\\x", "@Variant(\\0\\0\\0\\x7f)", "\"\"\"", "a\\\\\\"};
  static constexpr const char* kOthers[] = {"; comment", "# x", "", "  ", "\"", "\\", "=",
                                            "\xEF\xBB\xBF", ";\"", "\\\r", "\f"};
  static constexpr const char* kLineEnds[] = {"\n", "\n", "\n", "\r\n", "\r", "\n\r", "\n\n"};
  static constexpr const char* kChangeSections[] = {
      "Main", "Other", "General", "general", "New", "Ma in", "\xEF\xBB\xBFs", "Ma\"in", "Filler"};
  static constexpr const char* kChangeKeys[] = {
      "Sound", "FileName", "x", "a/b", "k/", "\xEF\xBB\xBFk", "key with space", "\xC3\xA9", "/k",
      "long"};
  static constexpr const char* kChangeValues[] = {
      "", "v", " lead", "trail ", "a,b", "x\xEF\xBB\xBFy", "\"", "\n", "\\", "x\\", "@String(s)",
      "@", "\r", "multi\nline", "\xEF\xBF\xBE", "\xEF\xBF\xBF", "/home/u/Pictures\\", "a;b=c"};
};

unsigned BaseSeed() {
  const char* seed = std::getenv("VR_PROPERTY_SEED");
  return seed ? unsigned(std::strtoul(seed, nullptr, 10)) : 20261230u;
}

}  // namespace

TEST(IniTextProperty, ValuesWrittenIntoAnyTextReadBackAndNothingElseChanges) {
  const unsigned base = BaseSeed();
  for (unsigned seed = base; seed < base + 30000; ++seed) {
    HostileText generate(seed);
    const QByteArray text = generate.Text();
    const Values changes = generate.Changes(ini::Values(text));
    ASSERT_EQ(test_support::RewriteFault(text, changes), "") << "seed " << seed;
  }
}

TEST(IniTextProperty, ARewriteWithinALimitFitsAndLeavesOutOnlyOtherKeys) {
  const unsigned base = BaseSeed();
  for (unsigned seed = base; seed < base + 20000; ++seed) {
    HostileText generate(seed);
    QByteArray text = generate.Text();
    // Near the real limit now and then, otherwise near a small one.
    const bool large = generate.Chance(500);
    const qsizetype limit = large ? (1 << 20) : 40 + generate.Pick(200);
    if (generate.Chance(2)) text += generate.Filler(limit - text.size() - generate.Pick(80));
    const Values changes = generate.Changes(ini::Values(text));
    ASSERT_EQ(test_support::FittedFault(text, changes, limit), "")
        << "seed " << seed << ", limit " << limit;
  }
}
