// libFuzzer target for the settings text: reads any text, writes values
// into it (plainly and within a size limit) and stops at the first rewrite
// that loses a value, changes another key or does not stay put.
#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "IniProperty.h"
#include "IniText.h"

namespace {

// A value of any UTF-16 code units, surrogates and U+FEFF included.
QString AnyText(FuzzedDataProvider& data, size_t maxUnits) {
  QString text;
  for (size_t units = data.ConsumeIntegralInRange<size_t>(0, maxUnits); units > 0; --units)
    text += QChar(data.ConsumeIntegral<char16_t>());
  return text;
}

// A path as the store writes one: "Section/key", neither part empty, or a
// key of [General] without '/'.
QString AnyPath(FuzzedDataProvider& data) {
  QString section = QString::fromUtf8(data.ConsumeRandomLengthString(12)).remove(QLatin1Char('/'));
  const QString key = QString::fromUtf8(data.ConsumeRandomLengthString(12));
  if (key.isEmpty()) return QStringLiteral("k");
  if (section.isEmpty()) return QString(key).remove(QLatin1Char('/')) + QLatin1Char('k');
  return section + QLatin1Char('/') + key;
}

void Check(const std::string& fault) {
  if (fault.empty()) return;
  std::fprintf(stderr, "%s\n", fault.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  const qsizetype limit = data.ConsumeBool() ? data.ConsumeIntegralInRange<qsizetype>(0, 512)
                                             : qsizetype(1) << 20;
  std::map<QString, QString> changes;
  const int count = data.ConsumeIntegralInRange<int>(0, 4);
  std::vector<bool> existing;
  for (int i = 0; i < count; ++i) existing.push_back(data.ConsumeBool());
  std::vector<QString> paths;
  std::vector<QString> values;
  for (int i = 0; i < count; ++i) {
    paths.push_back(AnyPath(data));
    values.push_back(AnyText(data, 16));
  }
  const std::string rest = data.ConsumeRemainingBytesAsString();
  const QByteArray text(rest.data(), qsizetype(rest.size()));

  // Some values for keys the text holds, whose lines are the ones replaced.
  const std::map<QString, QString> present = platform::ini::Values(text);
  auto next = present.begin();
  for (int i = 0; i < count; ++i) {
    QString path = paths[i];
    if (existing[i] && next != present.end()) {
      const QString& held = (next++)->first;
      const qsizetype slash = held.indexOf(QLatin1Char('/'));
      if (slash < 0 ? !held.isEmpty() : slash > 0 && slash + 1 < held.size()) path = held;
    }
    changes[path] = values[i];
  }

  Check(test_support::RewriteFault(text, changes));
  Check(test_support::FittedFault(text, changes, limit));
  return 0;
}
