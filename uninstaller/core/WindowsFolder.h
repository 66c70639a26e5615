#pragma once

#include "InstallFolder.h"

#include <QString>

// The folder that holds the setup's uninstaller "St6unst.exe". On this desktop it is the
// folder named by the environment variable WINDIR when that is set and not empty, else
// the installation folder itself (the suite installs its own St6unst.exe there).
// A trailing '/' is dropped.
QString windowsFolder(const InstallFolder &installFolder);
