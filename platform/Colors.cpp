// Colour values: &H00BBGGRR for a fixed colour, &H800000nn for a system colour
// taken from the application palette, so the board follows the colour scheme.
#include "Platform.h"

#include <QApplication>
#include <QHash>
#include <QPalette>
#include <QWidget>
#include <array>

namespace platform {

namespace {

struct SystemColorRole {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

// System colour index -> palette role.
constexpr std::array<SystemColorRole, 25> kSystemColors{{
    {QPalette::Active, QPalette::Button},           // 0x00 scroll bar
    {QPalette::Active, QPalette::Dark},             // 0x01 desktop
    {QPalette::Active, QPalette::Highlight},        // 0x02 active caption
    {QPalette::Inactive, QPalette::Mid},            // 0x03 inactive caption
    {QPalette::Active, QPalette::Window},           // 0x04 menu
    {QPalette::Active, QPalette::Base},             // 0x05 window background
    {QPalette::Active, QPalette::Shadow},           // 0x06 window frame
    {QPalette::Active, QPalette::WindowText},       // 0x07 menu text
    {QPalette::Active, QPalette::WindowText},       // 0x08 window text
    {QPalette::Active, QPalette::HighlightedText},  // 0x09 caption text
    {QPalette::Active, QPalette::Window},           // 0x0A active border
    {QPalette::Inactive, QPalette::Window},         // 0x0B inactive border
    {QPalette::Active, QPalette::Dark},             // 0x0C application workspace
    {QPalette::Active, QPalette::Highlight},        // 0x0D highlight
    {QPalette::Active, QPalette::HighlightedText},  // 0x0E highlighted text
    {QPalette::Active, QPalette::Button},           // 0x0F button face
    {QPalette::Active, QPalette::Dark},             // 0x10 button shadow
    {QPalette::Disabled, QPalette::Text},           // 0x11 grey (disabled) text
    {QPalette::Active, QPalette::ButtonText},       // 0x12 button text
    {QPalette::Inactive, QPalette::WindowText},     // 0x13 inactive caption text
    {QPalette::Active, QPalette::Light},            // 0x14 3D highlight
    {QPalette::Active, QPalette::Shadow},           // 0x15 3D dark shadow
    {QPalette::Active, QPalette::Midlight},         // 0x16 3D light
    {QPalette::Active, QPalette::ToolTipText},      // 0x17 tool tip text
    {QPalette::Active, QPalette::ToolTipBase},      // 0x18 tool tip background
}};

constexpr uint32_t kSystemColorFlag = 0x80000000u;

}  // namespace

QColor Color(uint32_t value) {
  if (value & kSystemColorFlag) {
    const uint32_t index = value & 0xFFu;
    if (index >= kSystemColors.size() || (value & 0x7FFFFF00u) != 0) return QColor(Qt::black);
    const SystemColorRole& entry = kSystemColors[index];
    return QApplication::palette().color(entry.group, entry.role);
  }
  return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                static_cast<int>((value >> 16) & 0xFFu));
}

void SetColours(QWidget* w, uint32_t background, uint32_t text, bool fill) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, Color(background));
  p.setColor(QPalette::WindowText, Color(text));
  w->setPalette(p);
  w->setAutoFillBackground(fill);
}

void SetClassColours(QWidget* window, uint32_t background, uint32_t text) {
  struct Built {
    qint64 scheme;
    uint32_t background, text;
  };
  static QHash<QByteArray, Built> built;
  const QByteArray className = window->metaObject()->className();
  const qint64 scheme = QApplication::palette().cacheKey();
  const auto it = built.constFind(className);
  // Built again for a new colour scheme (a new application palette also
  // drops every class palette).
  if (it == built.constEnd() || it->scheme != scheme || it->background != background ||
      it->text != text) {
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, Color(background));
    p.setColor(QPalette::WindowText, Color(text));
    // As the class's own palette, with nothing marked as set: each window and
    // its children then take it as it is, without a copy of their own.
    p.setResolveMask(0);
    QApplication::setPalette(p, className.constData());
    built.insert(className, {scheme, background, text});
  }
  window->setAutoFillBackground(true);
}

}  // namespace platform
