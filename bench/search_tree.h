#pragma once

// The generated library of the search benchmarks: 20,220 folders (20 x 10 x 100 leaves) holding
// 100,000 drawings, five in each leaf with a description file in UTF-8 that gives each a
// description from a few kinds of parts.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace zelkova::bench {

// The folder where a benchmark keeps its tree and index: a temporary one, or the folder
// ZELKOVA_BENCH_WORK names followed by sub, where a tree made before is used again.
inline QString benchWorkPath(const QString& sub)
{
    static QTemporaryDir temporary;
    return qEnvironmentVariableIsSet("ZELKOVA_BENCH_WORK")
        ? qEnvironmentVariable("ZELKOVA_BENCH_WORK") + QStringLiteral("/") + sub
        : temporary.path() + QStringLiteral("/") + sub;
}

// The word followed by the number. Appended rather than joined with +, which GCC 12 at -O3
// mistakes for an overlapping copy (-Wrestrict).
inline std::string numbered(const char* word, int number)
{
    std::string text(word);
    text += std::to_string(number);
    return text;
}

// Makes the tree below root unless it is there. Each drawing is a hard link to one of sources
// in turn, or a file of one byte when there are none.
inline void makeSearchTree(const QString& root, const std::vector<std::filesystem::path>& sources)
{
    namespace fs = std::filesystem;
    static const char* const kinds[]
        = {"仕切バルブ", "ポンプ", "フランジ", "ボルト", "ナット", "gate valve", "elbow"};
    const fs::path base = fs::path(QFile::encodeName(root).toStdString());
    if (fs::exists(base)) {
        return;
    }
    int serial = 0;
    for (int a = 0; a < 20; ++a) {
        for (int b = 0; b < 10; ++b) {
            for (int c = 0; c < 100; ++c) {
                const fs::path leaf = base / numbered("group", a) / numbered("set", b) / numbered("parts", c);
                fs::create_directories(leaf);
                std::ofstream hint(leaf / "ZelkovaHint.txt", std::ios::binary);
                hint << "\xEF\xBB\xBF";
                for (int f = 0; f < 5; ++f, ++serial) {
                    const std::string name = numbered("P", serial);
                    std::error_code error;
                    if (sources.empty()) {
                        std::ofstream(leaf / (name + ".dwg")) << 'x';
                    } else {
                        fs::create_hard_link(sources[static_cast<std::size_t>(serial) % sources.size()],
                            leaf / (name + ".dwg"), error);
                    }
                    hint << name << ",\"" << kinds[serial % std::size(kinds)] << ' ' << (serial % 300)
                         << "A\"\r\n";
                }
            }
        }
    }
}

} // namespace zelkova::bench
