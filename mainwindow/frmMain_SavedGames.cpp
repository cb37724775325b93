// Saving and loading whole games.
#include "frmMain.h"

void frmMain::btnSave_Click() { SaveGame(); }
void frmMain::btnLoad_Click() { LoadGame(); }
bool frmMain::GetNewFileName() { return false; }
bool frmMain::GetExistingFileName() { return false; }
void frmMain::SaveGame() {}
void frmMain::LoadGame() {}
void frmMain::ShowError(const QString&) {}
