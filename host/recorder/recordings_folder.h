#pragma once

#include <QString>

namespace vlm {

// <Documents>/Recordings, created with any missing parents (a failure to create it is left
// to the caller's next step); empty when the system names no Documents folder.
QString recordingsFolder();

}  // namespace vlm
