#pragma once
// The INI text of the settings file, in the forms QSettings gave it, so that
// files written by either read the same: "[Section]" lines over "key=value"
// lines; keys and section names escape what is not a letter, digit, '_', '-'
// or '.' as %XX or %UXXXX ('/' as '\'); values escape control characters,
// quotes and backslashes, are quoted when they hold ',', ';' or '=' or begin
// or end with a space, and a value beginning with '@' gets a second '@'.
// Values are read as the text they are: no variant is decoded, and commas
// do not make a list. Values are addressed by path, "Section/key".

#include <QByteArray>
#include <QString>
#include <map>

namespace platform::ini {

// Every value of the text by path; of a key written twice, the last line.
std::map<QString, QString> Values(const QByteArray& text);

// The text with these values written in: a key's last line is replaced, a
// new key goes after the last line of its section, a new section at the
// end. Every other line stays as it stands and reads as before: a last line
// that would take in what is put after it (no line end, an open quote, a
// "\" at its end) is closed first. Paths are "Section/key", neither part
// empty, or a key without '/' of [General].
QByteArray WithValues(const QByteArray& text, const std::map<QString, QString>& values);

// WithValues kept within maxBytes. Where the text would be larger, lines are
// left out, the longest first: the lines of sections that none of the values
// goes in, then the other lines of the values' own sections; a key's lines
// go together, and section lines stay. When that is not enough, the text
// holds the values alone, and when even they are larger, fits is false.
struct FittedText {
  QByteArray text;
  bool fits = true;
  int linesLeftOut = 0;  // lines of the text given that the new text lacks
};
FittedText WithValuesWithin(const QByteArray& text, const std::map<QString, QString>& values,
                            qsizetype maxBytes);

}  // namespace platform::ini
