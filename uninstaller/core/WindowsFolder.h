#pragma once

#include "InstallFolder.h"

#include <QString>

// The folder that holds the setup's uninstaller "St6unst.exe" (on the other desktop, the
// Windows folder). Here it is the folder named by the environment variable WINDIR when
// that is set and not empty, else the subfolder "Windows" of the installation folder,
// where the suite installs its own St6unst.exe. (Not the installation folder itself:
// every "St6unst.*" file there counts as a setup log.) A trailing '/' is dropped.
QString windowsFolder(const InstallFolder &installFolder);
