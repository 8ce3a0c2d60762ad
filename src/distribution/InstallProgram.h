#pragma once
// Building "QuillsweepInstall.exe" in the folder the editor keeps its files
// in (HomeDir, where it extracted the stub): the editor's program file
// packed into "Quillsweep.zip" under "./Quillsweep.exe", then the installer
// stub "Kettlewain.exe" joined with that archive.

#include "ZipArchive.h"

// Returns the full path of the install program. "Quillsweep.zip" is replaced
// and left in place; the install program is replaced only when the join
// succeeds, so a missing or broken stub (reported by name) leaves no new or
// half-written one.
QString MakeInstallProgram(const TZipProgress& progress);
