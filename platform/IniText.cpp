// Reading and writing the INI text line by line, as QSettings reads and
// writes it.
#include "IniText.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace platform::ini {

namespace {

const char HexDigits[] = "0123456789ABCDEF";
const QByteArray ByteOrderMark = "\xEF\xBB\xBF";

bool IsHexDigit(uint ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// Expects a digit that IsHexDigit accepts. Setting bit 0x20 folds a capital to its small letter,
// so 'B' and 'b' both give 11.
int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  return (ch | 0x20) - 'a' + 10;
}

QByteArray EscapeKey(const QString& key) {
  QByteArray result;
  for (qsizetype i = 0; i < key.size(); ++i) {
    uint ch = key.at(i).unicode();
    // A '\' before the '=' would escape it.
    if (ch == '/' && i + 1 < key.size()) {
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
    if (ch == ';' || ch == ',' || ch == '=') needsQuotes = true;
    // A digit after a numeric escape would read as part of it.
    if (escapeNextIfDigit && IsHexDigit(ch)) {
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
      default: {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() &&
                          text.at(i + 1).isLowSurrogate();
        // A byte-order mark or half a surrogate pair would not read back
        // as written.
        if (ch <= 0x1F || ch == 0xFEFF || (text.at(i).isSurrogate() && !pair)) {
          result += "\\x" + QByteArray::number(ch, 16);
          escapeNextIfDigit = true;
        } else if (pair) {
          result += text.mid(i, 2).toUtf8();
          ++i;
        } else {
          result += QString(text.at(i)).toUtf8();
        }
      }
    }
  }
  if (needsQuotes || result.startsWith(' ') || result.endsWith(' ')) result = '"' + result + '"';
  return result;
}

// UTF-8 text as it stands: QString::fromUtf8 would drop a byte-order mark at
// its start.
QString Utf8Text(QByteArrayView bytes) {
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return decoder.decode(bytes);
}

// The text of a value as written after "=", up to the end of its line or a
// comment: quotes and escapes resolved, unquoted spaces at either end
// dropped; commas are part of the text.
QString UnescapeValue(QByteArrayView bytes) {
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
      if (!inQuotes) skipSpaces();
      keep = result.size();
      continue;
    }
    if (ch != '\\') {
      qsizetype end = i + 1;
      while (end < n && bytes[end] != '\\' && bytes[end] != '"') ++end;
      result += Utf8Text(bytes.sliced(i, end - i));
      i = end;
      continue;
    }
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
      char16_t number = 0;
      for (; i < n && IsHexDigit(uchar(bytes[i])); ++i)
        number = char16_t((number << 4) + HexValue(bytes[i]));
      result += QChar(number);
    } else if (code >= '0' && code <= '7') {
      char16_t number = char16_t(code - '0');
      for (; i < n && bytes[i] >= '0' && bytes[i] <= '7'; ++i)
        number = char16_t((number << 3) + (bytes[i] - '0'));
      result += QChar(number);
    } else if ((code == '\n' || code == '\r') && i < n &&
               (bytes[i] == '\n' || bytes[i] == '\r') && bytes[i] != code) {
      ++i;  // a line continued after "\" ends in either order of CR and LF
    }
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
      if (result.startsWith(QLatin1String("@String(")))
        return result.mid(8, result.size() - 9);
      if (result.startsWith(QLatin1String("@ByteArray(")))
        return QString::fromUtf8(result.mid(11, result.size() - 12).toLatin1());
      if (result == QLatin1String("@Invalid()")) return QString();
    }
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

struct ParsedIni {
  std::vector<IniLine> lines;
  bool marked = false;  // the first line is the byte-order mark
  // How to close the last line when a line is to follow it: the text is
  // kept up to kept and closing put after it. closing is empty when the text
  // ends with a line end. A "\" as the last byte escapes nothing yet, but
  // would escape what follows, so it is not kept.
  qsizetype kept = 0;
  QByteArray closing;
};

// The counterpart of SectionHeader: [General] means no section, while [%General] is a section
// really called General, so only the percent sign is dropped.
QString SectionName(QByteArray name) {
  name = name.trimmed();
  if (name.compare("general", Qt::CaseInsensitive) == 0) return QString();
  if (name.compare("%general", Qt::CaseInsensitive) == 0) return QString::fromLatin1(name.mid(1));
  return UnescapeKey(name);
}

ParsedIni ParseIni(const QByteArray& data) {
  ParsedIni parsed;
  std::vector<IniLine>& lines = parsed.lines;
  QString section;
  const qsizetype n = data.size();
  parsed.kept = n;
  qsizetype pos = 0;
  if (data.startsWith(ByteOrderMark)) {
    IniLine mark;
    mark.end = 3;
    lines.push_back(mark);
    parsed.marked = true;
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
    bool escapeAtEnd = false;
    qsizetype continuedByCR = -1;  // the CR of the last "\" + CR alone
    for (; i < n; ++i) {
      const char ch = data[i];
      if ((ch == '\n' || ch == '\r' || ch == ';') && !inQuotes) break;
      if (ch == '"') {
        inQuotes = !inQuotes;
      } else if (ch == '=' && !inQuotes && equals < 0) {
        equals = i;
      } else if (ch == '\\' && i + 1 == n) {
        escapeAtEnd = true;
      } else if (ch == '\\') {
        ++i;
        const char next = data[i];
        if ((next == '\n' || next == '\r') && i + 1 < n &&
            (data[i + 1] == '\n' || data[i + 1] == '\r') && data[i + 1] != next)
          ++i;
        else if (next == '\r')
          continuedByCR = i;
      }
    }
    const qsizetype contentEnd = i;
    while (i < n && data[i] != '\n' && data[i] != '\r') ++i;
    if (i == n) {
      // The last line, open at its end: an open quote is closed, and a line
      // continued by CR alone would take an LF after it as part of it.
      parsed.kept = escapeAtEnd ? n - 1 : n;
      parsed.closing = inQuotes ? "\"\n" : continuedByCR == parsed.kept - 1 ? "\n\n" : "\n";
    } else {
      i += (data[i] == '\r' && i + 1 < n && data[i + 1] == '\n') ? 2 : 1;
    }
    line.end = pos = i;

    const QByteArrayView content(data.constData() + start, contentEnd - start);
    if (content.startsWith('[')) {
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
    line.section = section;
    lines.push_back(line);
  }
  return parsed;
}

QByteArray SectionHeader(const QString& section) {
  if (section.isEmpty()) return "[General]\n";
  const QByteArray name = EscapeKey(section);
  // Any case of "General" names the section of keys without one.
  if (name.compare("general", Qt::CaseInsensitive) == 0) return "[%" + name + "]\n";
  return '[' + name + "]\n";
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

QByteArray EntryLine(const QString& key, const QString& value) {
  return EscapeKey(key) + '=' + EscapeValue(value) + '\n';
}

// Where the values go into a text.
struct Placing {
  std::map<qsizetype, QByteArray> replacing;  // line index -> its new text
  std::map<qsizetype, QByteArray> after;      // line index -> new lines after it
  std::map<QString, QByteArray> newSections;  // section -> its lines
};

Placing PlacingOf(const std::vector<IniLine>& lines, const std::map<QString, QString>& values) {
  std::map<QString, qsizetype> lastOfPath;
  std::map<QString, qsizetype> lastOfSection;
  for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
    if (lines[i].kind == IniLine::Entry) lastOfPath[lines[i].path] = i;
    if (lines[i].kind != IniLine::Other) lastOfSection[lines[i].section] = i;
  }
  Placing placing;
  for (const auto& [path, value] : values) {
    const auto [section, key] = SplitPath(path);
    if (const auto line = lastOfPath.find(path); line != lastOfPath.end()) {
      // The key as its line's section has it: "Main/a/b" may be "b" of [Main/a].
      const QString& lineSection = lines[line->second].section;
      const QString lineKey = lineSection.isEmpty() ? path : path.mid(lineSection.size() + 1);
      placing.replacing[line->second] = EntryLine(lineKey, value);
    } else if (const auto sec = lastOfSection.find(section); sec != lastOfSection.end()) {
      placing.after[sec->second] += EntryLine(key, value);
    } else {
      placing.newSections[section] += EntryLine(key, value);
    }
  }
  return placing;
}

// The text with the values placed in it and the lines marked in leftOut
// left out.
QByteArray Rewritten(const QByteArray& data, const ParsedIni& parsed, const Placing& placing,
                     const std::vector<bool>& leftOut) {
  QByteArray result;
  bool open = false;  // result ends with the text's last line, not closed
  const auto close = [&] {
    if (!open) return;
    result.chop(data.size() - parsed.kept);
    result += parsed.closing;
    open = false;
  };
  for (qsizetype i = 0; i < qsizetype(parsed.lines.size()); ++i) {
    const IniLine& line = parsed.lines[i];
    if (const auto r = placing.replacing.find(i); r != placing.replacing.end()) {
      result += r->second;
    } else if (!leftOut[i]) {
      const QByteArrayView text(data.constData() + line.begin, line.end - line.begin);
      // At the start a mark would be taken for the text's own.
      if (result.isEmpty() && text.startsWith(ByteOrderMark) && !(i == 0 && parsed.marked))
        result += '\n';
      result += text;
      open = line.end == data.size() && !parsed.closing.isEmpty();
    }
    if (const auto a = placing.after.find(i); a != placing.after.end()) {
      close();
      result += a->second;
    }
  }
  for (const auto& [section, text] : placing.newSections) {
    close();
    if (!result.isEmpty() && result != ByteOrderMark) result += '\n';
    result += SectionHeader(section) + text;
  }
  return result;
}

}  // namespace

std::map<QString, QString> Values(const QByteArray& text) {
  std::map<QString, QString> values;
  for (const IniLine& line : ParseIni(text).lines)
    if (line.kind == IniLine::Entry) values[line.path] = line.value;
  return values;
}

QByteArray WithValues(const QByteArray& data, const std::map<QString, QString>& values) {
  const ParsedIni parsed = ParseIni(data);
  return Rewritten(data, parsed, PlacingOf(parsed.lines, values),
                   std::vector<bool>(parsed.lines.size(), false));
}

FittedText WithValuesWithin(const QByteArray& data, const std::map<QString, QString>& values,
                            qsizetype maxBytes) {
  const ParsedIni parsed = ParseIni(data);
  const std::vector<IniLine>& lines = parsed.lines;
  const Placing placing = PlacingOf(lines, values);
  std::vector<bool> leftOut(lines.size(), false);
  FittedText fitted{Rewritten(data, parsed, placing, leftOut)};
  if (fitted.text.size() <= maxBytes) return fitted;

  // What may be left out: each key's lines together, every other line
  // (comments, blank lines) alone.
  struct Part {
    bool ownSection = false;
    qsizetype bytes = 0;
    std::vector<qsizetype> lines;
  };
  std::set<QString> ownSections;
  for (const auto& entry : values) ownSections.insert(SplitPath(entry.first).first);
  std::vector<Part> parts;
  std::map<QString, size_t> partOfPath;
  for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
    const IniLine& line = lines[i];
    if (line.kind == IniLine::Section || (i == 0 && parsed.marked) || placing.replacing.count(i))
      continue;
    size_t index = parts.size();
    if (line.kind == IniLine::Entry) index = partOfPath.try_emplace(line.path, index).first->second;
    if (index == parts.size()) parts.push_back({ownSections.count(line.section) > 0, 0, {}});
    parts[index].bytes += line.end - line.begin;
    parts[index].lines.push_back(i);
  }
  std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
    return a.ownSection != b.ownSection ? b.ownSection : a.bytes > b.bytes;
  });

  qsizetype excess = fitted.text.size() - maxBytes;
  for (size_t next = 0; next < parts.size();) {
    for (; next < parts.size() && excess > 0; ++next) {
      for (const qsizetype line : parts[next].lines) leftOut[line] = true;
      fitted.linesLeftOut += int(parts[next].lines.size());
      excess -= parts[next].bytes;
    }
    fitted.text = Rewritten(data, parsed, placing, leftOut);
    if (fitted.text.size() <= maxBytes) return fitted;
    excess = fitted.text.size() - maxBytes;
  }

  // The values alone.
  fitted.text = WithValues(QByteArray(), values);
  fitted.linesLeftOut = int(lines.size() - placing.replacing.size()) - (parsed.marked ? 1 : 0);
  fitted.fits = fitted.text.size() <= maxBytes;
  if (!fitted.fits) {
    fitted.text.clear();
    fitted.linesLeftOut = 0;
  }
  return fitted;
}

}  // namespace platform::ini
