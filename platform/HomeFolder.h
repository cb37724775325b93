#pragma once
// The user's home folder, the one place the platform layer finds it: the
// settings store keeps its file under it and the file dialogs start in it.

#include <QString>

namespace platform {

// $HOME when it is an absolute path, otherwise (not set, empty or relative)
// the password database's entry; empty when there is neither.
QString HomeFolder();

}  // namespace platform
