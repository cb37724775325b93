// The settings text over generated hostile files: whatever a file holds,
// writing values into it gives back those values, leaves every other key as
// it was, and writing them again changes nothing.
#include <gtest/gtest.h>

#include <QString>
#include <cstdlib>
#include <random>
#include <set>
#include <string>

#include "IniText.h"

namespace {

namespace ini = platform::ini;
using Values = std::map<QString, QString>;

// The bytes as a C string literal, for failure messages.
std::string Shown(const QByteArray& bytes) {
  std::string shown = "\"";
  for (const char c : bytes) {
    const auto ch = static_cast<unsigned char>(c);
    if (ch == '\\' || ch == '"') {
      shown += '\\';
      shown += c;
    } else if (ch >= 0x20 && ch < 0x7F) {
      shown += c;
    } else {
      static const char digits[] = "0123456789abcdef";
      shown += "\\x";
      shown += digits[ch / 16];
      shown += digits[ch % 16];
    }
  }
  return shown + '"';
}

std::string Shown(const Values& values) {
  std::string shown;
  for (const auto& [path, value] : values)
    shown += Shown(path.toUtf8()) + " = " + Shown(value.toUtf8()) + " (" +
             std::to_string(value.size()) + " units)\n";
  return shown;
}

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

std::set<QString> Keys(const Values& values) {
  std::set<QString> keys;
  for (const auto& entry : values) keys.insert(entry.first);
  return keys;
}

// What reading the rewritten text must give: every value written, every
// other key of the text as it was (or, when lines were left out, not at all).
::testing::AssertionResult ReadsBack(const QByteArray& text, const Values& changes,
                                     const QByteArray& rewritten, bool mayLeaveOut) {
  const Values before = ini::Values(text);
  const Values after = ini::Values(rewritten);
  const auto failure = [&](const std::string& what) {
    return ::testing::AssertionFailure()
           << what << "\ntext: " << Shown(text) << "\nchanges:\n" << Shown(changes)
           << "rewritten: " << Shown(rewritten) << "\nread:\n" << Shown(after);
  };
  for (const auto& [path, value] : changes) {
    const auto read = after.find(path);
    if (read == after.end() || read->second != value)
      return failure("a value written does not read back: " + Shown(path.toUtf8()));
  }
  for (const auto& [path, value] : before) {
    if (changes.count(path)) continue;
    const auto read = after.find(path);
    if (read == after.end() ? !mayLeaveOut : read->second != value)
      return failure("another key changed: " + Shown(path.toUtf8()));
  }
  std::set<QString> expected = Keys(before);
  for (const auto& entry : changes) expected.insert(entry.first);
  for (const QString& key : Keys(after))
    if (!expected.count(key)) return failure("a key appeared: " + Shown(key.toUtf8()));
  return ::testing::AssertionSuccess();
}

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
    SCOPED_TRACE("seed " + std::to_string(seed));
    const QByteArray rewritten = ini::WithValues(text, changes);
    ASSERT_TRUE(ReadsBack(text, changes, rewritten, false));
    ASSERT_EQ(ini::WithValues(rewritten, changes), rewritten) << Shown(rewritten);
    ASSERT_EQ(ini::WithValues(text, {}), text) << Shown(text);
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
    SCOPED_TRACE("seed " + std::to_string(seed) + ", limit " + std::to_string(limit));

    const ini::FittedText fitted = ini::WithValuesWithin(text, changes, limit);
    if (!fitted.fits) {
      ASSERT_GT(ini::WithValues(QByteArray(), changes).size(), limit) << Shown(changes);
      ASSERT_TRUE(fitted.text.isEmpty());
      continue;
    }
    ASSERT_LE(fitted.text.size(), limit) << Shown(fitted.text);
    ASSERT_TRUE(ReadsBack(text, changes, fitted.text, fitted.linesLeftOut > 0));
    // A rewrite that fits as it is is what WithValues gives.
    if (const QByteArray whole = ini::WithValues(text, changes); whole.size() <= limit) {
      ASSERT_EQ(fitted.text, whole);
      ASSERT_EQ(fitted.linesLeftOut, 0);
    }
    const ini::FittedText again = ini::WithValuesWithin(fitted.text, changes, limit);
    ASSERT_EQ(again.text, fitted.text);
    ASSERT_EQ(again.linesLeftOut, 0);
  }
}
