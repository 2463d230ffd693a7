#pragma once

#include <QString>

namespace vlm {

// The full path of the running executable, or empty.
QString executablePath();

// The encoder ("ffmpeg") beside the executable, else on PATH; empty when there is none.
QString findEncoderPath();

// The encoder in executableDirectory, else in the absolute entries of searchPath (a
// colon-separated list; empty and relative entries are skipped, so the current directory never
// supplies a program). Only executable regular files count. Empty when none is found.
QString findEncoderIn(const QString& executableDirectory, const QString& searchPath);

}  // namespace vlm
