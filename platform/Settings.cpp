// The per-user settings store: one INI file per application in the user's
// configuration folder ("Vornelle Reversi" gives "Vornelle Reversi.ini"),
// sections as groups, every value a string. The file is read whole and
// replaced whole with the checked atomic write. The read, rewrite and write
// of a flush happen under an flock on "<file>.lock" beside it, so that two
// copies of the program never write over each other's changes.
//
// Size: a file over MaxFileBytes is neither read nor replaced, and the store
// never writes one, so what it writes is read whole by the next run. Where a
// rewrite would grow past the limit, lines of keys that are not written are
// left out, those of other sections first and the longest first, and stderr
// says so; the values written are always kept.
//
// Every failure to keep the changes prints one line on stderr naming the
// file and the reason; the window shows nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "FileLock.h"
#include "Files.h"
#include "HomeFolder.h"
#include "IniText.h"
#include "Platform.h"

namespace platform {

namespace {

constexpr qint64 MaxFileBytes = 1 << 20;

std::function<void()> flushHook;

// The configuration folder: $XDG_CONFIG_HOME when it is an absolute path,
// otherwise ".config" in the home folder, which home is then set to; empty
// without a home.
QString ConfigFolder(QString* home = nullptr) {
  const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (QDir::isAbsolutePath(config)) return config;
  const QString homeFolder = HomeFolder();
  if (!QDir::isAbsolutePath(homeFolder)) return QString();
  if (home != nullptr) *home = homeFolder;
  return QDir(homeFolder).filePath(QStringLiteral(".config"));
}

QString Reason(int error) {
  if (error == NotARegularFile) return QStringLiteral("it is not a regular file");
  return QString::fromLocal8Bit(std::strerror(error));
}

// Makes the folder and those missing above it, private as configuration
// folders are. Returns 0 or the errno value of the step that failed.
int MakeFolders(const QByteArray& folder) {
  struct stat info {};
  if (stat(folder.constData(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  const qsizetype slash = folder.lastIndexOf('/');
  if (slash > 0)
    if (const int error = MakeFolders(folder.left(slash)); error != 0) return error;
  if (mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) return errno;
  return 0;
}

// Makes the folder of the settings file; a home folder that is not there is
// not made, for a HOME that names nothing is a mistake. Returns why the
// folder cannot be had, or nothing.
QString MakeSettingsFolder() {
  QString home;
  const QString folder = ConfigFolder(&home);
  if (!home.isEmpty() && !QFileInfo::exists(home))
    return QStringLiteral("the home folder %1 does not exist").arg(home);
  const int error = MakeFolders(QFile::encodeName(folder));
  return error == 0 ? QString() : Reason(error);
}

// One line on stderr, written at once.
void Say(const QByteArray& line) {
  std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
  std::fflush(stderr);
}

class Store {
 public:
  explicit Store(const QString& app) : app_(app), path_(SettingsFilePath(app)) {}

  QString Get(const QString& key) {
    if (const auto change = changes_.find(key); change != changes_.end()) return change->second;
    Load();
    const auto value = values_.find(key);
    return value == values_.end() ? QString() : value->second;
  }

  void Set(const QString& key, const QString& value) { changes_[key] = value; }

  // Writes the changes over the file as it is now; the next read reads it
  // afresh. A file that cannot be read is not replaced, and a write that
  // fails loses the changes: either way the file stays as it was, and
  // stderr says why.
  void Flush() {
    loaded_ = false;
    if (changes_.empty()) return;
    const std::map<QString, QString> changes = std::move(changes_);
    changes_.clear();
    if (const QString failure = Keep(changes); !failure.isEmpty()) {
      const QByteArray file = path_.isEmpty() ? QByteArray()
                                              : " in \"" + QFile::encodeName(path_) + '"';
      Say(app_.toLocal8Bit() + " could not save its settings" + file + ": " +
          failure.toLocal8Bit() + '\n');
    }
  }

 private:
  // Writes the changes into the file. Returns why they could not be kept,
  // or nothing.
  QString Keep(const std::map<QString, QString>& changes) const {
    if (path_.isEmpty()) return QStringLiteral("there is no home folder");
    if (const QString failure = MakeSettingsFolder(); !failure.isEmpty()) return failure;
    const FileLock lock(path_ + QStringLiteral(".lock"));
    QByteArray data;
    if (const QString failure = ReadFile(data); !failure.isEmpty()) return failure;
    const ini::FittedText fitted = ini::WithValuesWithin(data, changes, MaxFileBytes);
    if (!fitted.fits) return QStringLiteral("the values are larger than the 1 MiB it may hold");
    if (fitted.text == data) return QString();
    if (flushHook) flushHook();
    if (const int error = WriteFileAtomically(path_, fitted.text); error != 0)
      return Reason(error);
    if (fitted.linesLeftOut > 0)
      Say(app_.toLocal8Bit() + " left " + QByteArray::number(fitted.linesLeftOut) +
          (fitted.linesLeftOut == 1 ? " line" : " lines") + " of other settings out of \"" +
          QFile::encodeName(path_) + "\" to keep it within 1 MiB\n");
    return QString();
  }

  // The file's text, empty when it is missing. Returns why it cannot be
  // read, or nothing.
  QString ReadFile(QByteArray& data) const {
    bool tooLarge = false;
    const int error = ReadRegularFile(path_, MaxFileBytes, data, &tooLarge);
    if (error == ENOENT) return QString();
    if (error != 0) return Reason(error);
    if (tooLarge) return QStringLiteral("it is larger than the 1 MiB the program reads");
    return QString();
  }

  void Load() {
    if (loaded_) return;
    loaded_ = true;
    QByteArray data;
    if (path_.isEmpty() || !ReadFile(data).isEmpty()) data.clear();
    values_ = ini::Values(data);
  }

  QString app_;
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

void SetSettingsFlushHook(std::function<void()> hook) { flushHook = std::move(hook); }

}  // namespace platform
