// Reading and writing the INI text line by line, as QSettings reads and
// writes it.
#include "IniText.h"

#include <QByteArrayView>
#include <utility>
#include <vector>

namespace platform::ini {

namespace {

const char HexDigits[] = "0123456789ABCDEF";

bool IsHexDigit(uint ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// Expects a digit that IsHexDigit accepts. Setting bit 0x20 folds a capital to its small letter,
// so 'B' and 'b' both give 11.
int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  return (ch | 0x20) - 'a' + 10;
}

// Works on UTF-16 units, so a character outside the 16-bit range is written as two %U escapes. A
// real backslash becomes %5C, which keeps it apart from the bare '\' that stands for '/'.
QByteArray EscapeKey(const QString& key) {
  QByteArray result;
  for (const QChar qch : key) {
    uint ch = qch.unicode();
    if (ch == '/') {
      result += '\\';
    } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
               ch == '_' || ch == '-' || ch == '.') {
      result += char(ch);
    } else if (ch <= 0xFF) {
      result += '%';
      result += HexDigits[ch / 16];
      result += HexDigits[ch % 16];
    } else {
      result += "%U";
      char digits[4];
      // Filled from the last digit back, because each shift drops the lowest four bits: U+20AC
      // ends as %U20AC.
      for (int i = 3; i >= 0; --i, ch >>= 4) digits[i] = HexDigits[ch % 16];
      result.append(digits, 4);
    }
  }
  return result;
}

// Undoes EscapeKey. A '%' that starts no complete escape is kept as a plain character, so odd keys
// still read as text.
QString UnescapeKey(const QByteArray& bytes) {
  const QString text = QString::fromUtf8(bytes);
  QString result;
  qsizetype i = 0;
  while (i < text.size()) {
    const QChar ch = text.at(i);
    if (ch == QLatin1Char('\\')) {
      result += QLatin1Char('/');
      ++i;
      continue;
    }
    if (ch != QLatin1Char('%') || i == text.size() - 1) {
      result += ch;
      ++i;
      continue;
    }
    qsizetype first = i + 1;
    int digits = 2;
    if (text.at(first) == QLatin1Char('U')) {
      ++first;
      digits = 4;
    }
    bool ok = false;
    // The length check matters because mid would return a shorter piece: "%4" at the end of a key
    // would otherwise decode to U+0004 instead of staying as text.
    const ushort code =
        first + digits <= text.size() ? text.mid(first, digits).toUShort(&ok, 16) : 0;
    if (!ok) {
      result += QLatin1Char('%');
      ++i;
      continue;
    }
    result += QChar(code);
    i = first + digits;
  }
  return result;
}

// Escapes in the form UnescapeValue undoes. Text holding a NUL is wrapped in "@String(...)" even
// when it begins with '@', since unwrapping gives back everything between the parentheses.
QByteArray EscapeValue(const QString& value) {
  QString text = value;
  if (text.contains(QChar(0)))
    text = QStringLiteral("@String(") + text + QLatin1Char(')');
  else if (text.startsWith(QLatin1Char('@')))
    text.prepend(QLatin1Char('@'));

  QByteArray result;
  bool needsQuotes = false;
  bool escapeNextIfDigit = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const uint ch = text.at(i).unicode();
    // Outside quotes ParseIni ends the content at ';', so such a value would lose its tail.
    if (ch == ';' || ch == ',' || ch == '=') needsQuotes = true;
    // A digit after a numeric escape would read as part of it.
    if (escapeNextIfDigit && IsHexDigit(ch)) {
      // The flag stays set because this escape is numeric too: U+0001 followed by "AB" is written
      // \x1\x41\x42, as a plain B would be read into the escape before it.
      result += "\\x" + QByteArray::number(ch, 16);
      continue;
    }
    escapeNextIfDigit = false;
    switch (ch) {
      case '\0': result += "\\0"; escapeNextIfDigit = true; break;
      case '\a': result += "\\a"; break;
      case '\b': result += "\\b"; break;
      case '\f': result += "\\f"; break;
      case '\n': result += "\\n"; break;
      case '\r': result += "\\r"; break;
      case '\t': result += "\\t"; break;
      case '\v': result += "\\v"; break;
      case '"':
      case '\\':
        result += '\\';
        result += char(ch);
        break;
      default:
        if (ch <= 0x1F) {
          result += "\\x" + QByteArray::number(ch, 16);
          escapeNextIfDigit = true;
        } else if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
                   text.at(i + 1).isLowSurrogate()) {
          // Both halves of a surrogate pair are converted together, since one half alone has no
          // UTF-8 form.
          result += text.mid(i, 2).toUtf8();
          ++i;
        } else {
          result += QString(text.at(i)).toUtf8();
        }
    }
  }
  // Without quotes UnescapeValue would drop a space at either end. Quotes inside the text are
  // already escaped, so the added pair stays balanced.
  if (needsQuotes || result.startsWith(' ') || result.endsWith(' ')) result = '"' + result + '"';
  return result;
}

// The text of a value as written after "=", up to the end of its line or a
// comment: quotes and escapes resolved, unquoted spaces at either end
// dropped; commas are part of the text.
QString UnescapeValue(QByteArrayView bytes) {
  // There is no entry for \0, which the octal branch below reads.
  static const char codes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                  {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
  QString result;
  bool inQuotes = false;
  bool quoted = false;
  qsizetype keep = 0;  // trailing spaces are dropped only after this length
  qsizetype i = 0;
  const qsizetype n = bytes.size();
  const auto skipSpaces = [&] {
    while (i < n && (bytes[i] == ' ' || bytes[i] == '\t')) ++i;
  };
  skipSpaces();
  while (i < n) {
    const char ch = bytes[i];
    if (ch == '"') {
      ++i;
      quoted = true;
      inQuotes = !inQuotes;
      // Spaces after a closing quote are skipped here, because the trimming at the end does not
      // run once a quote has been seen.
      if (!inQuotes) skipSpaces();
      keep = result.size();
      continue;
    }
    if (ch != '\\') {
      qsizetype end = i + 1;
      while (end < n && bytes[end] != '\\' && bytes[end] != '"') ++end;
      // A whole run is decoded at once so that no multi-byte UTF-8 character is split; the
      // backslash and quote that end a run never occur inside one.
      result += QString::fromUtf8(bytes.sliced(i, end - i));
      i = end;
      continue;
    }
    // A lone backslash at the very end is dropped.
    if (++i >= n) break;
    const char code = bytes[i++];
    bool named = false;
    for (const auto& c : codes) {
      if (code == c[0]) {
        result += QLatin1Char(c[1]);
        named = true;
        break;
      }
    }
    if (named) {
    } else if (code == 'x' && i < n && IsHexDigit(uchar(bytes[i]))) {
      // Takes as many hex digits as follow and keeps the low 16 bits, which is why EscapeValue
      // also escapes a digit after a numeric escape.
      char16_t number = 0;
      for (; i < n && IsHexDigit(uchar(bytes[i])); ++i)
        number = char16_t((number << 4) + HexValue(bytes[i]));
      result += QChar(number);
    } else if (code >= '0' && code <= '7') {
      // Octal digits, again without a limit on their number: \101 goes 1, 8, 65 and gives 'A'.
      char16_t number = char16_t(code - '0');
      for (; i < n && bytes[i] >= '0' && bytes[i] <= '7'; ++i)
        number = char16_t((number << 3) + (bytes[i] - '0'));
      result += QChar(number);
    } else if ((code == '\n' || code == '\r') && i < n &&
               (bytes[i] == '\n' || bytes[i] == '\r') && bytes[i] != code) {
      ++i;  // a line continued after "\" ends in either order of CR and LF
    }
    // What an escape produced is protected from the trimming below: a\t followed by two spaces
    // keeps the tab and loses the spaces.
    keep = result.size();
  }
  if (!quoted) {
    qsizetype end = result.size();
    while (end > keep && (result.at(end - 1) == QLatin1Char(' ') ||
                          result.at(end - 1) == QLatin1Char('\t')))
      --end;
    result.truncate(end);
  }
  // The few plain-text forms of a stored string; any other "@" form is text.
  if (result.startsWith(QLatin1Char('@'))) {
    if (result.endsWith(QLatin1Char(')'))) {
      // The prefix has 8 characters and the parenthesis one: "@String(ab)" has 11, so mid(8, 2)
      // gives "ab".
      if (result.startsWith(QLatin1String("@String(")))
        return result.mid(8, result.size() - 9);
      // Each character stands for one byte and the bytes are then read as UTF-8: \xC3\xA9 between
      // the parentheses gives U+00E9.
      if (result.startsWith(QLatin1String("@ByteArray(")))
        return QString::fromUtf8(result.mid(11, result.size() - 12).toLatin1());
      if (result == QLatin1String("@Invalid()")) return QString();
    }
    // Drops the '@' EscapeValue put in front, so a stored text that itself looks like "@String(x)"
    // comes back whole.
    if (result.startsWith(QLatin1String("@@"))) return result.mid(1);
  }
  return result;
}

// One line of the file as it stands, a value continued over several lines
// included, with the comment and the end of its last line.
struct IniLine {
  // Byte offsets into the data, end excluded. Each line begins where the previous one ended, so
  // WithValues can copy the untouched ones byte for byte.
  qsizetype begin = 0;
  qsizetype end = 0;
  enum Kind { Other, Section, Entry } kind = Other;
  QString section;  // the section it is in or opens: "Main", "" for [General]
  QString path;     // of an entry: "Main/key"
  QString value;
};

// The counterpart of SectionHeader: [General] means no section, while [%General] is a section
// really called General, so only the percent sign is dropped.
QString SectionName(QByteArray name) {
  name = name.trimmed();
  if (name.compare("general", Qt::CaseInsensitive) == 0) return QString();
  if (name.compare("%general", Qt::CaseInsensitive) == 0) return QString::fromLatin1(name.mid(1));
  return UnescapeKey(name);
}

std::vector<IniLine> ParseIni(const QByteArray& data) {
  std::vector<IniLine> lines;
  QString section;
  const qsizetype n = data.size();
  qsizetype pos = 0;
  // A byte order mark becomes a line of its own; it survives rewriting and does not end up in the
  // first key or section name.
  if (data.startsWith("\xEF\xBB\xBF")) {
    IniLine mark;
    mark.end = 3;
    lines.push_back(mark);
    pos = 3;
  }
  while (pos < n) {
    IniLine line;
    line.begin = pos;
    qsizetype i = pos;
    while (i < n && (data[i] == ' ' || data[i] == '\t' || data[i] == '\f' || data[i] == '\v')) ++i;
    const qsizetype start = i;
    qsizetype equals = -1;
    bool inQuotes = false;
    for (; i < n; ++i) {
      const char ch = data[i];
      // A line break or ';' inside quotes belongs to the value.
      if ((ch == '\n' || ch == '\r' || ch == ';') && !inQuotes) break;
      if (ch == '"') {
        inQuotes = !inQuotes;
      } else if (ch == '=' && !inQuotes && equals < 0) {
        equals = i;
      } else if (ch == '\\' && i + 1 < n) {
        // The escaped character is stepped over, so \" does not toggle the quotes and a backslash
        // before a line break continues the value. CR LF counts as one break.
        ++i;
        const char next = data[i];
        if ((next == '\n' || next == '\r') && i + 1 < n &&
            (data[i + 1] == '\n' || data[i + 1] == '\r') && data[i + 1] != next)
          ++i;
      }
    }
    // The content stops before a comment, but the line's range runs on past it and its line break.
    const qsizetype contentEnd = i;
    while (i < n && data[i] != '\n' && data[i] != '\r') ++i;
    if (i < n) i += (data[i] == '\r' && i + 1 < n && data[i + 1] == '\n') ? 2 : 1;
    line.end = pos = i;

    const QByteArrayView content(data.constData() + start, contentEnd - start);
    if (content.startsWith('[')) {
      // Without a closing bracket the rest of the content is the name. In "[Main]" close is 5, so
      // 4 bytes are taken.
      const qsizetype close = content.indexOf(']');
      section = SectionName(
          content.sliced(1, (close < 0 ? content.size() : close) - 1).toByteArray());
      line.kind = IniLine::Section;
    } else if (equals >= 0) {
      qsizetype keyEnd = equals;
      while (keyEnd > start && (data[keyEnd - 1] == ' ' || data[keyEnd - 1] == '\t')) --keyEnd;
      const QString key = UnescapeKey(data.mid(start, keyEnd - start));
      line.kind = IniLine::Entry;
      line.path = section.isEmpty() ? key : section + QLatin1Char('/') + key;
      line.value = UnescapeValue(content.sliced(equals + 1 - start));
    }
    // Set after a header has been handled, so the header carries the section it opens and keys can
    // be added to a section that has no entries.
    line.section = section;
    lines.push_back(line);
  }
  return lines;
}

QByteArray SectionHeader(const QString& section) {
  if (section.isEmpty()) return "[General]\n";
  if (section == QLatin1String("General")) return "[%General]\n";
  return '[' + EscapeKey(section) + "]\n";
}

// The section of a path and the key within it: "Main/Sound" is "Main" and
// "Sound"; a path without a section lies in [General].
std::pair<QString, QString> SplitPath(const QString& path) {
  // Only the first slash divides: "Main/a/b" is key "a/b" in Main, and EscapeKey writes that key
  // as a\b.
  const qsizetype slash = path.indexOf(QLatin1Char('/'));
  if (slash < 0) return {QString(), path};
  return {path.left(slash), path.mid(slash + 1)};
}

QByteArray EntryLine(const QString& path, const QString& value) {
  return EscapeKey(SplitPath(path).second) + '=' + EscapeValue(value) + '\n';
}

}  // namespace

std::map<QString, QString> Values(const QByteArray& text) {
  std::map<QString, QString> values;
  for (const IniLine& line : ParseIni(text))
    if (line.kind == IniLine::Entry) values[line.path] = line.value;
  return values;
}

// Plans the changes by line index first and then rebuilds the text in one pass, so the offsets
// into data stay valid throughout.
QByteArray WithValues(const QByteArray& data, const std::map<QString, QString>& changes) {
  const std::vector<IniLine> lines = ParseIni(data);
  std::map<QString, qsizetype> lastOfPath;
  std::map<QString, qsizetype> lastOfSection;
  for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
    if (lines[i].kind == IniLine::Entry) lastOfPath[lines[i].path] = i;
    // Comments and blank lines do not count, so a new key goes before those that trail the
    // section. Later lines overwrite earlier indexes, which leaves the last one.
    if (lines[i].kind != IniLine::Other) lastOfSection[lines[i].section] = i;
  }
  std::map<qsizetype, QByteArray> replacement;  // line index -> new text
  std::map<qsizetype, QByteArray> appended;     // after line index -> new lines
  std::map<QString, QByteArray> newSections;
  for (const auto& [path, value] : changes) {
    const QByteArray text = EntryLine(path, value);
    if (const auto line = lastOfPath.find(path); line != lastOfPath.end()) {
      // The whole range is replaced, including continued lines and a comment behind the value.
      replacement[line->second] = text;
    } else if (const auto sec = lastOfSection.find(SplitPath(path).first);
               sec != lastOfSection.end()) {
      appended[sec->second] += text;
    } else {
      newSections[SplitPath(path).first] += text;
    }
  }
  QByteArray result;
  for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
    const IniLine& line = lines[i];
    if (const auto r = replacement.find(i); r != replacement.end()) {
      result += r->second;
    } else {
      result += data.mid(line.begin, line.end - line.begin);
    }
    if (const auto a = appended.find(i); a != appended.end()) {
      // The last line of the file may have no line break; without one, adding y=2 after x=1 would
      // give x=1y=2.
      if (!result.endsWith('\n') && !result.endsWith('\r')) result += '\n';
      result += a->second;
    }
  }
  for (const auto& [section, text] : newSections) {
    // A blank line sets a new section apart, except at the start of an empty text.
    if (!result.isEmpty()) {
      if (!result.endsWith('\n') && !result.endsWith('\r')) result += '\n';
      result += '\n';
    }
    result += SectionHeader(section) + text;
  }
  return result;
}

}  // namespace platform::ini
