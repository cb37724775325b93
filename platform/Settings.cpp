// The per-user settings store: one INI file per application in the user's
// configuration folder ("Vornelle Reversi" gives "Vornelle Reversi.ini"),
// sections as groups, every value a string.
#include "Platform.h"

#include <QSettings>
#include <map>
#include <memory>

namespace platform {

namespace {

QSettings& Store(const QString& app) {
  static std::map<QString, std::unique_ptr<QSettings>> stores;
  auto& store = stores[app];
  if (!store) store = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, app);
  return *store;
}

QString Key(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

}  // namespace

QString GetSetting(const QString& app, const QString& section, const QString& key) {
  if (app.isEmpty() || section.isEmpty() || key.isEmpty()) return QString();
  const QVariant value = Store(app).value(Key(section, key));
  // A hand-edited value with unquoted commas reads back as a list.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1String(", "));
  return value.toString();
}

void SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value) {
  if (app.isEmpty() || section.isEmpty() || key.isEmpty()) return;
  Store(app).setValue(Key(section, key), value);
}

void FlushSettings(const QString& app) {
  if (app.isEmpty()) return;
  Store(app).sync();
}

}  // namespace platform
