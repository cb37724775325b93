#pragma once
// The small platform layer every window and the game code call instead of
// Qt's or SDL's facilities directly: the program's name, drawing on
// persistent images with block transfers, the platform colour values, pointer
// shapes, clicks, fonts, sound, the message-loop yield, the clock, the beep,
// the settings store, the common file dialog, message boxes, modal windows,
// opening a URL, ending the program and holding termination signals for the
// message loop. Every modal interaction has a seam so that tests can answer it.

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QApplication;
class QDialog;
class QEvent;
class QWidget;

namespace platform {

// ---- The program -------------------------------------------------------------
// The program's name: its window caption, its message boxes' caption, the
// name of its settings store and of its sound stream. Set in CMakeLists.txt,
// which also writes it into the desktop entry.
inline constexpr char kAppName[] = VR_APP_NAME;

// Makes the application object on the user's display: X11 when DISPLAY is
// set (then Wayland, when WAYLAND_DISPLAY is set too), Wayland when only
// WAYLAND_DISPLAY is; a platform named in QT_QPA_PLATFORM or with -platform is
// used as named. When none can be opened, prints one line saying what was
// tried and ends the process with status 1. argc must outlive the object.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv);

// ---- Colours ---------------------------------------------------------------
// A colour value as the game writes it: &H00BBGGRR for a fixed colour,
// &H800000nn for the system colour of index nn (taken from the widget palette).
QColor Color(uint32_t value);
// The system colours the windows use, by index.
namespace SystemColor {
inline constexpr uint32_t Menu = 0x80000004;
inline constexpr uint32_t WindowBackground = 0x80000005;
inline constexpr uint32_t WindowText = 0x80000008;
inline constexpr uint32_t CaptionText = 0x80000009;
inline constexpr uint32_t ActiveBorder = 0x8000000A;
inline constexpr uint32_t AppWorkspace = 0x8000000C;
inline constexpr uint32_t HighlightText = 0x8000000E;
inline constexpr uint32_t ButtonFace = 0x8000000F;
inline constexpr uint32_t ButtonShadow = 0x80000010;
inline constexpr uint32_t ButtonText = 0x80000012;
inline constexpr uint32_t Highlight3D = 0x80000014;
inline constexpr uint32_t DarkShadow3D = 0x80000015;
inline constexpr uint32_t Light3D = 0x80000016;
}  // namespace SystemColor
// Gives w these background and text colours (values as for Color); with fill,
// w paints its background itself.
void SetColours(QWidget* w, uint32_t background, uint32_t text, bool fill = true);
// Gives every window of window's class, and its children, these background
// and text colours through one palette, built once for the colour scheme in
// use and shared, so that the style's cached pictures of their controls are
// shared as well; window paints its background.
void SetClassColours(QWidget* window, uint32_t background, uint32_t text);

// ---- Drawing on persistent images -------------------------------------------
// All images are QImage::Format_RGB32.
enum class RasterOp { SrcCopy, SrcAnd, SrcPaint };

// Block transfer of w x h pixels from src(sx, sy) to dst(x, y); parts that fall
// outside either image are clipped.
void BitBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx,
            int sy, RasterOp op);
// Tiles src over the whole of dst at src's own size, column by column from the
// top left, in one call; the same pixels as one SrcCopy per tile.
void TileImage(QImage& dst, const QImage& src);
// 1-pixel solid line, no antialiasing, both end points drawn.
void DrawLine(QImage& img, int x1, int y1, int x2, int y2, const QColor& c);
// 1-pixel circle outline of radius r around (cx, cy), not filled, no antialiasing.
void DrawCircle(QImage& img, int cx, int cy, int r, const QColor& c);
// Solid box from (x1, y1) to (x2, y2) inclusive.
void FillBox(QImage& img, int x1, int y1, int x2, int y2, const QColor& c);
// Blank image of the given size filled with c.
QImage BlankImage(int w, int h, const QColor& c);
// Loads the top-left part of a BMP, GIF or JPEG file (or any format Qt reads,
// told by its content), at most shown's width and height, as RGB32: a
// picture smaller than shown at its own size. False on failure, out
// unchanged. A name that is not a regular file (FIFO, device, folder) is a
// failure, and nothing here waits on one. A picture over 16384 pixels a side,
// or whose decoding would take more than kPictureDecodeLimitMb (the image the
// reader decodes into, the coefficients of a multi-scan JPEG), is refused
// from its header with one line on stderr.
inline constexpr int kPictureDecodeLimitMb = 256;
bool LoadPicture(const QString& path, QImage& out, QSize shown);
// Loads an embedded picture (":/..." path): RGB32 for an opaque picture (the
// sprites, tiles and banner); a picture with an alpha channel (button art,
// icons) keeps it, as ARGB32_Premultiplied. Null when there is none.
QImage ResourceImage(const QString& path);

// ---- Pointer shapes, clicks and fonts -----------------------------------------
// The platform's pointer values.
namespace MousePointer {
inline constexpr int Default = 0;
inline constexpr int Crosshair = 2;
inline constexpr int Hourglass = 11;
inline constexpr int SizeAll = 15;  // the four-way arrow
}  // namespace MousePointer
// The cursor of a pointer value; any other value gives the default arrow.
Qt::CursorShape PointerShape(int value);

// A click: the left button pressed over a widget and released while the
// pointer is still inside it. Fed every press and release the widget gets.
class ClickDetector {
 public:
  // True when event is the release that completes a click on widget; any
  // other event gives false (only presses and releases change anything).
  bool Completes(const QWidget& widget, const QEvent& event);

 private:
  bool pressed_ = false;
};

// The named family at the given point size; the default sans face where the
// family is missing.
QFont Font(const QString& family, double pointSize, bool bold = false,
           bool italic = false, bool underline = false);

// ---- Message loop, clock, beep -----------------------------------------------
// Processes the pending window events once, then returns.
void Yield();
// Processes window events as they arrive, sleeping while there are none, until
// MonotonicNs() reaches deadlineNs; returns at once, processing nothing, when it
// already has.
void YieldUntil(int64_t deadlineNs);
// Nanoseconds from a monotonic clock, at its full resolution.
int64_t MonotonicNs();
// The same clock in whole milliseconds, truncated.
int64_t MonotonicMs();
// The system beep.
void Beep();

// ---- Sound ---------------------------------------------------------------------
// Plays the embedded WAVE resource of that name (letter case ignored). With
// wait, returns only after it has ended and processes no window events
// meanwhile; otherwise starts it and returns. One sound at a time: a new sound
// ends the one playing. Every failure (no device, no resource, the empty name,
// damaged data) is silent. Does not yield.
void PlayWave(const QString& name, bool wait);
// The bytes of the embedded WAVE resource of that name (letter case ignored);
// empty when there is none.
QByteArray WaveResource(const QString& name);
// Plays a WAVE image held in memory the way PlayWave plays a resource (the
// data is copied; it need not outlive the call). True when the sound was
// handed to the sound device; false for damaged data or no device. No trace.
bool PlayWaveData(const QByteArray& wav, bool wait);
// For tests; the game does not call these. SetSoundDeviceRate closes the sound
// device and SDL's audio driver and forgets a failure to open them: the next
// sound chooses the driver afresh and opens a device at that sample rate
// (44,100 Hz unless set).
void SetSoundDeviceRate(int hz);
// After a failure to open a device, the next attempt waits this long (30 s
// unless set); sounds meanwhile are dropped.
void SetSoundRetryInterval(int64_t ms);
// The open device's sample rate; 0 while there is none.
int SoundDeviceRate();
// Sample frames of the named sound as handed to the device (opening it if
// needed); 0 without a device or a sound of that name.
int64_t SoundDeviceFrames(const QString& name);
// Sample frames queued for the device and not yet taken by it.
int64_t QueuedSoundFrames();
// The sound device: none open, open and paused (its queue has drained; for a
// sound not waited for, the message loop finds that out), or playing.
enum class SoundDeviceState { Closed, Paused, Playing };
SoundDeviceState SoundDevice();
// How long the device stays open, paused, after its last sound before it is
// closed (2 s unless set); the next sound opens it again.
void SetSoundIdleClose(int64_t ms);

// ---- Settings store -------------------------------------------------------------
// Per-user store: application "Vornelle Reversi" gives the file
// "Vornelle Reversi.ini" in the user's configuration folder. A missing key reads
// as the empty text. Values written are held until FlushSettings, which writes
// them over the file as it is then and makes the next read read it afresh.
// The window shows no failure: a file that cannot be read reads as empty and
// is not replaced, a write that fails leaves the earlier file as it was; a
// flush that cannot keep its values says why in one line on stderr.
QString GetSetting(const QString& app, const QString& section, const QString& key);
void SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value);
void FlushSettings(const QString& app);
// The store's file: "<app>.ini" in $XDG_CONFIG_HOME, or in ".config" of the
// home folder ($HOME, or the password database's entry when HOME is not
// set). Empty when there is no home folder.
QString SettingsFilePath(const QString& app);
// Test seam: when set, FlushSettings calls it while it holds the file's lock,
// after reading the file and before replacing it.
void SetSettingsFlushHook(std::function<void()> hook);

// ---- Common file dialog -----------------------------------------------------------
// The shared open/save dialog with its properties set afresh before each show.
struct CommonDialog {
  QString DialogTitle;
  QString Filter;      // "desc|pattern|desc|pattern..." ; patterns match without regard to case
  int FilterIndex = 1; // 1-based
  QString FileName;    // in: initial name; out: the chosen full path
  bool CancelError = false;
  uint32_t Flags = 0;  // the flags below, or-ed together
  // out: the folder the dialog opens in (where the last dialog of the run
  // ended while that folder is there, otherwise the home folder), set before
  // it shows or the hook runs.
  QString StartFolder;

  static constexpr uint32_t OverwritePrompt = 0x2;  // a save dialog asks before replacing
  static constexpr uint32_t HideReadOnly = 0x4;     // no read-only box (Qt's dialog has none)
  static constexpr uint32_t FileMustExist = 0x1000; // an open dialog takes only existing files
  static constexpr int CancelErrorNumber = 32755;
  // Shows the dialog. Returns 0 when a file was chosen (FileName holds it),
  // CancelErrorNumber when cancelled with CancelError set (FileName empty when
  // cancelled without it), another number with ErrorDescription on failure.
  int ShowOpen(QWidget* parent);
  int ShowSave(QWidget* parent);
  QString ErrorDescription;
};
// Test seam: when set, answers every ShowOpen/ShowSave instead of a real dialog.
// The hook gets the dialog (properties as set) and whether it is a save dialog;
// it returns the error number as ShowOpen/ShowSave would, filling FileName.
using FileDialogHook = std::function<int(CommonDialog&, bool save)>;
void SetFileDialogHook(FileDialogHook hook);
// The dialog's name filters for a filter text "desc|pattern|...": each entry
// shows its description unchanged and matches its patterns (separated by ";")
// without regard to case.
QStringList DialogNameFilters(const QString& filter);
// A file-name pattern that matches without regard to case ("*.SAV" gives
// "*.[sS][aA][vV]").
QString CaseInsensitivePattern(const QString& pattern);

// ---- Message boxes ----------------------------------------------------------------
enum class MsgIcon { None, Critical, Warning };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };
struct MessageRequest {
  QString text;
  QString caption;
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
};
MsgAnswer MessageBox(QWidget* parent, const MessageRequest& request);
// Test seam: answers every message box.
using MessageBoxHook = std::function<MsgAnswer(const MessageRequest&)>;
void SetMessageBoxHook(MessageBoxHook hook);

// ---- Modal windows ---------------------------------------------------------------
// Shows the dialog modally and returns when it has closed.
void ShowModal(QDialog& dialog);
// Test seam: when set, ShowModal shows the dialog without a nested loop, calls
// the hook (which answers it, for example by clicking a button) and then closes
// it if the hook left it open.
using ModalHook = std::function<void(QDialog&)>;
void SetModalHook(ModalHook hook);

// ---- Desktop -----------------------------------------------------------------------
// Opens an address with the desktop's URL handler; failures are silent.
void OpenUrl(const QString& url);
using OpenUrlHook = std::function<void(const QString&)>;
void SetOpenUrlHook(OpenUrlHook hook);

// Ends the program at once with the given status; no further game code runs.
[[noreturn]] void EndProgram(int status);
// Test seam: when set, EndProgram calls it instead (the hook must not return;
// a test hook typically throws).
using EndProgramHook = std::function<void(int)>;
void SetEndProgramHook(EndProgramHook hook);

// ---- Termination signals -------------------------------------------------------------
// From this call on, SIGTERM, SIGINT and SIGHUP no longer end the process: each
// is held until the message loop runs the reaction given to OnTerminationSignal.
// A second signal before the reaction has run to its end (the program
// hangs, or its ending does) ends the process the default way, after
// removing the new file of a write under way, and a signal that was ignored
// (nohup) stays ignored. Call it first thing in main; a signal that arrives
// before that ends the process the default way.
void CatchTerminationSignals();
// From this call on, SIGPIPE and SIGXFSZ no longer end the process: a write
// to a pipe whose reader has gone fails with EPIPE, a write past the
// file-size limit with EFBIG, and the writer reports it as any failure.
// Programs started from here get both at their defaults.
void IgnoreWriteSignals();
// Sets the reaction to a caught termination signal (it replaces an earlier
// one). It runs from the message loop, at the next yield or in a modal
// window's loop, never inside code that does not yield. Needs the
// application object.
void OnTerminationSignal(std::function<void()> reaction);

// ---- Trace -------------------------------------------------------------------------
// Test seam: when set, Yield, Beep, PlayWave, Refresh of a board picture and
// the pause record what they do ("yield", "beep", "sound:<name>", "refresh", ...).
using TraceSink = std::function<void(const char* event, const QString& detail)>;
void SetTraceSink(TraceSink sink);
void Trace(const char* event, const QString& detail = QString());

}  // namespace platform
