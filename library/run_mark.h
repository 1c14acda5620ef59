#pragma once

#include <memory>

#include <QString>

class QLockFile;

namespace zelkova {

// This run's mark in the program's folder: a lock file held while the main window lives. Runs
// that ended without closing (a crash, a kill) leave their work folders behind; at start, when no
// other run is marked, those folders of ours ("dxf-" and 16 hexadecimal digits,
// "zelkova-convert-…", "zelkova-input-…") are removed. While another run lives nothing is
// removed: its folders cannot be told from those of a dead run.
class RunMark final {
public:
    explicit RunMark(const QString& programFolder);
    ~RunMark();
    RunMark(const RunMark&) = delete;
    RunMark& operator=(const RunMark&) = delete;

    // Whether stale work folders were looked for and removed at start.
    bool cleanedUp() const { return m_cleanedUp; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_cleanedUp = false;
};

// True for the name of a work folder the conversion makes in the program's folder.
bool isWorkFolderName(const QString& name);

} // namespace zelkova
