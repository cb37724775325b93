#pragma once
// The property every rewrite of a settings text must have, for the property
// test and the fuzzer: reading the text with values written in gives every
// value written and every other key of the text as it was, and writing the
// values again changes nothing. Each check returns what is wrong, or
// nothing.
#include <QByteArray>
#include <QString>
#include <map>
#include <set>
#include <string>

#include "IniText.h"

namespace test_support {

// The bytes as a C string literal.
inline std::string Shown(const QByteArray& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string shown = "\"";
  for (const char c : bytes) {
    const auto ch = static_cast<unsigned char>(c);
    if (ch == '\\' || ch == '"') {
      shown += '\\';
      shown += c;
    } else if (ch >= 0x20 && ch < 0x7F) {
      shown += c;
    } else {
      shown += "\\x";
      shown += digits[ch / 16];
      shown += digits[ch % 16];
    }
  }
  return shown + '"';
}

inline std::string Shown(const std::map<QString, QString>& values) {
  std::string shown;
  for (const auto& [path, value] : values)
    shown += Shown(path.toUtf8()) + " = " + Shown(value.toUtf8()) + " (" +
             std::to_string(value.size()) + " units)\n";
  return shown;
}

// What reading the rewritten text gives against the text and the changes:
// every value written, every other key as it was (or, when mayLeaveOut,
// not at all), no other key.
inline std::string ReadBackFault(const QByteArray& text,
                                 const std::map<QString, QString>& changes,
                                 const QByteArray& rewritten, bool mayLeaveOut) {
  const std::map<QString, QString> before = platform::ini::Values(text);
  const std::map<QString, QString> after = platform::ini::Values(rewritten);
  const auto fault = [&](const std::string& what, const QString& path) {
    return what + ' ' + Shown(path.toUtf8()) + "\ntext: " + Shown(text) + "\nchanges:\n" +
           Shown(changes) + "rewritten: " + Shown(rewritten) + "\nread:\n" + Shown(after);
  };
  for (const auto& [path, value] : changes) {
    const auto read = after.find(path);
    if (read == after.end() || read->second != value)
      return fault("a value written does not read back:", path);
  }
  for (const auto& [path, value] : before) {
    if (changes.count(path)) continue;
    const auto read = after.find(path);
    if (read == after.end() ? !mayLeaveOut : read->second != value)
      return fault("another key changed:", path);
  }
  for (const auto& entry : after)
    if (!before.count(entry.first) && !changes.count(entry.first))
      return fault("a key appeared:", entry.first);
  return std::string();
}

// WithValues: the values read back, nothing else changes, the same values
// again change nothing, and no values change nothing.
inline std::string RewriteFault(const QByteArray& text,
                                const std::map<QString, QString>& changes) {
  const QByteArray rewritten = platform::ini::WithValues(text, changes);
  if (std::string fault = ReadBackFault(text, changes, rewritten, false); !fault.empty())
    return fault;
  if (platform::ini::WithValues(rewritten, changes) != rewritten)
    return "writing the values again changes " + Shown(rewritten);
  if (platform::ini::WithValues(text, {}) != text) return "writing nothing changes " + Shown(text);
  return std::string();
}

// WithValuesWithin: a text within the limit whenever the values alone fit,
// the rewrite of WithValues when that fits, and otherwise only other keys
// left out; writing the values again changes nothing.
inline std::string FittedFault(const QByteArray& text, const std::map<QString, QString>& changes,
                               qsizetype limit) {
  const platform::ini::FittedText fitted = platform::ini::WithValuesWithin(text, changes, limit);
  const QByteArray whole = platform::ini::WithValues(text, changes);
  if (!fitted.fits) {
    if (platform::ini::WithValues(QByteArray(), changes).size() <= limit)
      return "the values alone fit, yet the text does not:\n" + Shown(changes);
    return fitted.text.isEmpty() ? std::string() : "a text that does not fit is not empty";
  }
  if (fitted.text.size() > limit) return "over the limit: " + Shown(fitted.text);
  if (whole.size() <= limit && (fitted.text != whole || fitted.linesLeftOut != 0))
    return "a rewrite that fits was changed: " + Shown(fitted.text);
  if (std::string fault = ReadBackFault(text, changes, fitted.text, fitted.linesLeftOut > 0);
      !fault.empty())
    return fault;
  const platform::ini::FittedText again =
      platform::ini::WithValuesWithin(fitted.text, changes, limit);
  if (again.text != fitted.text || again.linesLeftOut != 0)
    return "writing the values again changes " + Shown(fitted.text);
  return std::string();
}

}  // namespace test_support
