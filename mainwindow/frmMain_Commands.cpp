// Rules, Background and About commands.
#include "frmAbout.h"
#include "frmMain.h"
#include "frmRules.h"
#include "frmSkin.h"
#include "modEffects.h"

void frmMain::btnHelp_Click() {
  if (RefusedWhileBusy(Command::Rules)) return;
  frmRules rules(this);
  platform::ShowModal(rules);
}

void frmMain::btnSkin_Click() {
  if (RefusedWhileBusy(Command::Background)) return;
  ChangeSkin();
}

void frmMain::btnAbout_Click() {
  if (RefusedWhileBusy(Command::About)) return;
  frmAbout about(this);
  platform::ShowModal(about);
}

void frmMain::ChangeSkin() {
  {
    frmSkin chooser(this);
    platform::ShowModal(chooser);
  }
  // The picture file is read again after every showing; one that cannot be
  // loaded leaves the picture held before.
  if (modEffects::CurrentSkin == modEffects::SkinPicture) LoadSkinPicture();
  PaintBoard();
  DrawCross();
  // In the middle of a move the position is half played: its end offers the
  // squares of the side then to move.
  if (!MoveAnimating) SetPointers();
}
