// The per-user settings store: one INI file per application in the user's
// configuration folder ("Vornelle Reversi" gives "Vornelle Reversi.ini"),
// sections as groups, every value a string. The file is read whole and
// replaced whole with the checked atomic write.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <map>

#include "Files.h"
#include "HomeFolder.h"
#include "IniText.h"
#include "Platform.h"

namespace platform {

namespace {

// A larger file is not read, and not replaced either.
constexpr qint64 MaxFileBytes = 1 << 20;

// The configuration folder: $XDG_CONFIG_HOME when it is an absolute path,
// otherwise ".config" in the home folder; empty without a home.
QString ConfigFolder() {
  const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (QDir::isAbsolutePath(config)) return config;
  const QString home = HomeFolder();
  if (!QDir::isAbsolutePath(home)) return QString();
  return QDir(home).filePath(QStringLiteral(".config"));
}

class Store {
 public:
  explicit Store(const QString& app) : path_(SettingsFilePath(app)) {}

  QString Get(const QString& key) {
    if (const auto change = changes_.find(key); change != changes_.end()) return change->second;
    Load();
    const auto value = values_.find(key);
    return value == values_.end() ? QString() : value->second;
  }

  void Set(const QString& key, const QString& value) { changes_[key] = value; }

  // Writes the changes over the file as it is now; the next read reads it
  // afresh. A file that cannot be read is not replaced, and a write that
  // fails loses the changes: either way the file stays as it was.
  void Flush() {
    loaded_ = false;
    if (changes_.empty()) return;
    const std::map<QString, QString> changes = std::move(changes_);
    changes_.clear();
    QByteArray data;
    if (path_.isEmpty() || !ReadFile(data)) return;
    const QByteArray rewritten = ini::WithValues(data, changes);
    if (rewritten == data) return;
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder)) return;
    WriteFileAtomically(path_, rewritten);
  }

 private:
  // The file's text; false when it is there but cannot be read or is too
  // large. A missing file reads as an empty one.
  bool ReadFile(QByteArray& data) const {
    bool tooLarge = false;
    const int error = ReadRegularFile(path_, MaxFileBytes, data, &tooLarge);
    if (error == ENOENT || error == ENOTDIR) {
      data.clear();
      return error == ENOENT;
    }
    return error == 0 && !tooLarge;
  }

  void Load() {
    if (loaded_) return;
    loaded_ = true;
    QByteArray data;
    if (path_.isEmpty() || !ReadFile(data)) data.clear();
    values_ = ini::Values(data);
  }

  QString path_;
  bool loaded_ = false;
  std::map<QString, QString> values_;   // as last read from the file
  std::map<QString, QString> changes_;  // written since the last flush
};

Store& StoreOf(const QString& app) {
  static std::map<QString, Store> stores;
  return stores.try_emplace(app, app).first->second;
}

QString Key(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

}  // namespace

QString SettingsFilePath(const QString& app) {
  const QString folder = ConfigFolder();
  if (folder.isEmpty() || app.isEmpty()) return QString();
  return QDir(folder).filePath(app + QStringLiteral(".ini"));
}

QString GetSetting(const QString& app, const QString& section, const QString& key) {
  if (app.isEmpty() || section.isEmpty() || key.isEmpty()) return QString();
  return StoreOf(app).Get(Key(section, key));
}

void SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value) {
  if (app.isEmpty() || section.isEmpty() || key.isEmpty()) return;
  StoreOf(app).Set(Key(section, key), value);
}

void FlushSettings(const QString& app) {
  if (app.isEmpty()) return;
  StoreOf(app).Flush();
}

}  // namespace platform
