#pragma once

// Sets a busy flag for its lifetime and clears it on every way out, so that a long loop that
// processes pending events cannot be entered again from inside itself.
namespace zelkova {

class BusyGuard final {
public:
    explicit BusyGuard(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~BusyGuard() { m_flag = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace zelkova
