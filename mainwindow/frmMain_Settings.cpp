// The stored settings: read once at start-up, written once at close.
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <optional>

#include "frmMain.h"
#include "modEffects.h"

namespace SystemColor = platform::SystemColor;

namespace {

const QString App = platform::kAppName;
const QString Section = "Main";

QString get(const QString& key) { return platform::GetSetting(App, Section, key); }
void put(const QString& key, const QString& value) {
  platform::SaveSetting(App, Section, key, value);
}

// A plain decimal number: sign, digits, decimal point, exponent; spaces around.
std::optional<double> decimalNumber(const QString& text) {
  static const QRegularExpression pattern(
      R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)");
  if (!pattern.match(text).hasMatch()) return std::nullopt;
  bool ok = false;
  const double value = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

// "True", "False" (exactly these words) or a decimal number, 0 being False.
std::optional<bool> truthValue(const QString& text) {
  if (text == "True") return true;
  if (text == "False") return false;
  if (const auto number = decimalNumber(text)) return *number != 0;
  return std::nullopt;
}

// The nearest whole number, a half going to the even neighbour, within 0..255.
std::optional<uint8_t> skinNumber(const QString& text) {
  const auto number = decimalNumber(text);
  if (!number) return std::nullopt;
  const double rounded = std::nearbyint(*number);  // the default mode rounds half to even
  if (rounded < 0 || rounded > 255) return std::nullopt;
  return static_cast<uint8_t>(rounded);
}

}  // namespace

void frmMain::SaveSettings() {
  put("Sound", modEffects::SoundOn ? "True" : "False");
  put("Skin", QString::number(modEffects::CurrentSkin));
  put("Black", QString::fromStdString(modAI::BlackPlayer));
  put("White", QString::fromStdString(modAI::WhitePlayer));
  if (modEffects::CurrentSkin == modEffects::SkinPicture) put("FileName", modEffects::SkinFileName);
  platform::FlushSettings(App);
}

void frmMain::LoadSettings() {
  if (const auto sound = truthValue(get("Sound"))) modEffects::SoundOn = *sound;
  if (const auto skin = skinNumber(get("Skin"))) modEffects::CurrentSkin = *skin;
  const QString black = get("Black");
  if (!black.isEmpty()) modAI::BlackPlayer = black.toStdString();
  const QString white = get("White");
  if (!white.isEmpty()) modAI::WhitePlayer = white.toStdString();
  if (modEffects::CurrentSkin == modEffects::SkinPicture) {
    modEffects::SkinFileName = get("FileName");
    LoadSkinPicture();
  }
}

void frmMain::LoadSkinPicture() {
  if (modEffects::SkinFileName.isEmpty()) {
    picOther = platform::BlankImage(97, 49, platform::Color(SystemColor::WindowBackground));
    return;
  }
  QImage picture;
  // The picture is tiled from the board's top-left corner: no more than the
  // board's size of it can ever show.
  if (platform::LoadPicture(modEffects::SkinFileName, picture, picBoard->image().size()) &&
      !picture.isNull())
    picOther = picture;
}
