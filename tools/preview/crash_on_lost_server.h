#pragma once

namespace vlm::preview {

// When the sound server dies, the plugin's audio thread may crash writing into its dead stream
// before the server watch has said so. A crash while the server's socket no longer answers is
// then reported as the lost output it is; any other crash stays a crash.
void reportCrashesOnALostServerAsNoOutput();

}  // namespace vlm::preview
