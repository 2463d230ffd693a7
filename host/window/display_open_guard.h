#pragma once

namespace vlm {

// Held while the application object is made. Without a display Qt would print a long hint
// about reinstalling and abort; under this guard the studio says so in one line on standard
// error and exits with code 1. Messages logged meanwhile are held back and passed on when
// the guard ends, so a start that works loses none of them.
class DisplayOpenGuard {
public:
    DisplayOpenGuard();
    ~DisplayOpenGuard();
    DisplayOpenGuard(const DisplayOpenGuard&) = delete;
    DisplayOpenGuard& operator=(const DisplayOpenGuard&) = delete;
};

}  // namespace vlm
