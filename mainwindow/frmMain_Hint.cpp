// The hint: the move the computer would choose for the human.
#include "frmMain.h"

void frmMain::btnHint_Click() {}
