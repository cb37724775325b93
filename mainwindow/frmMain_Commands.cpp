// Rules, Background and About commands.
#include "frmMain.h"

void frmMain::btnHelp_Click() {}
void frmMain::btnSkin_Click() { ChangeSkin(); }
void frmMain::btnAbout_Click() {}
void frmMain::ChangeSkin() {}
