#pragma once

#include <optional>

namespace vlm {

// Owns one file descriptor and closes it once; move-only, so a descriptor never has two owners.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int descriptor) : _descriptor(descriptor) {}
    UniqueFd(UniqueFd&& other) noexcept;
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return _descriptor; }
    bool isValid() const { return _descriptor >= 0; }
    int release();
    void reset(int descriptor = -1);

private:
    int _descriptor = -1;
};

// Both ends of one pipe, each closed on exec.
struct Pipe {
    UniqueFd readEnd;
    UniqueFd writeEnd;
};

// Empty when the pipe cannot be created.
std::optional<Pipe> createPipe();

}  // namespace vlm
