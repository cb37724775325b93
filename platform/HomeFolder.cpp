/*
 * Looks up the home folder in the environment first, then the password database.
 */
#include "HomeFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

namespace platform {

QString HomeFolder() {
  const QString home = qEnvironmentVariable("HOME");
  if (QDir::isAbsolutePath(home)) return home;
  // Goes by the real user ID, not the effective one.
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return QFile::decodeName(entry->pw_dir);
  return QString();
}

}  // namespace platform
