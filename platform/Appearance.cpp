// Pointer shapes by the platform's pointer values, and fonts by family name
// with a fallback to the default sans face.
#include "Platform.h"

#include <QFontDatabase>
#include <QHash>

namespace platform {

Qt::CursorShape PointerShape(int value) {
  switch (value) {
    case MousePointer::Crosshair: return Qt::CrossCursor;
    case MousePointer::Hourglass: return Qt::WaitCursor;
    case MousePointer::SizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

namespace {

// Narrow sans faces whose widths are close to the classic dialog font the
// layout was drawn for, tried before the system's general family so that
// captions fit their controls.
constexpr const char* kNarrowSans[] = {"Liberation Sans", "Arimo", "Arial"};

// The family to use for a requested one: itself when installed, else a narrow
// sans face, else the system's general font family. Looked up once per family.
QString InstalledFamily(const QString& family) {
  static QHash<QString, QString> cache;
  auto it = cache.constFind(family);
  if (it != cache.constEnd()) return *it;
  QString chosen = family;
  if (family.isEmpty() || !QFontDatabase::hasFamily(family)) {
    chosen = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    for (const char* candidate : kNarrowSans) {
      if (QFontDatabase::hasFamily(QString::fromLatin1(candidate))) {
        chosen = QString::fromLatin1(candidate);
        break;
      }
    }
  }
  cache.insert(family, chosen);
  return chosen;
}

}  // namespace

QFont Font(const QString& family, double pointSize, bool bold, bool italic, bool underline) {
  QFont font(InstalledFamily(family));
  if (pointSize > 0) font.setPointSizeF(pointSize);
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  return font;
}

}  // namespace platform
