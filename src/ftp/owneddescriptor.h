/*
 * Holds a POSIX file descriptor and closes it on destruction or reset, unless release() has handed
 * it out. Copying is deleted, so only one owner can close a descriptor. Negative values mean no
 * descriptor.
 */
#pragma once

#include <unistd.h>

#include <utility>

// Owns a file descriptor until it is handed over; closes it otherwise.
class OwnedDescriptor {
public:
    explicit OwnedDescriptor(int fd) : m_fd(fd) {}
    ~OwnedDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};
