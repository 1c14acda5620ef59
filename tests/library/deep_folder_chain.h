#pragma once

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// A chain of nested folders whose full path is longer than any path the system accepts, made and
// removed by steps relative to open folders (no whole path of it is ever named): a folder that a
// walk cannot list, even for root.
namespace zelkova::test {

class DeepFolderChain {
public:
    // Makes top/<levels folders of 250 characters each>; levels of 17 pass 4,096 bytes.
    DeepFolderChain(const std::string& top, int levels)
    {
        const std::string name(250, 'd');
        int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < levels && fd >= 0; ++i) {
            m_parents.push_back(fd);
            if (::mkdirat(fd, name.c_str(), 0755) != 0) {
                return;
            }
            fd = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        }
        if (fd >= 0) {
            ::close(fd);
            m_complete = true;
        }
    }

    ~DeepFolderChain()
    {
        const std::string name(250, 'd');
        for (auto it = m_parents.rbegin(); it != m_parents.rend(); ++it) {
            ::unlinkat(*it, name.c_str(), AT_REMOVEDIR);
            ::close(*it);
        }
    }

    DeepFolderChain(const DeepFolderChain&) = delete;
    DeepFolderChain& operator=(const DeepFolderChain&) = delete;

    bool complete() const { return m_complete; }

private:
    std::vector<int> m_parents; ///< open folders from top down; each holds the next level
    bool m_complete = false;
};

} // namespace zelkova::test
