#include <cstdio>
#include <limits>

#include <QDir>

#include "cli/commands.h"
#include "library/program_folder.h"
#include "library/search/library_index.h"
#include "library/search/library_refresh.h"
#include "library/search/search_folding.h"
#include "platform/text/file_names.h"

namespace zelkova::cli {

namespace {

// Exit statuses of the search command, as grep has them.
constexpr int ExitFound = 0; // at least one drawing was found
constexpr int ExitNothingFound = 1; // the index holds no drawing with every word
constexpr int ExitFailed = 2; // no words, or the index could not be opened

} // namespace

int runSearch(const QStringList& args)
{
    const QStringList words = searchWordsOf(args.join(u' '));
    if (words.isEmpty()) {
        std::fputs("zelkova-cli search: give the words to search for\n", stderr);
        return ExitFailed;
    }
    const QString folder = programFolder();
    LibraryIndex index(QDir(folder).filePath(QString::fromUtf16(IndexFileName)));
    if (!index.isOpen()) {
        std::fputs("zelkova-cli search: the index in the program's folder cannot be opened\n", stderr);
        return ExitFailed;
    }
    const RefreshProgress refreshed = refreshLibraryIndex(index, registeredTopFolders(folder));
    if (refreshed.unreachableFolders > 0) {
        std::fprintf(stderr,
            "zelkova-cli search: %d top folder(s) did not answer; their drawings are from the last refresh\n",
            refreshed.unreachableFolders);
    }
    const auto hits = index.search(words, std::numeric_limits<int>::max());
    for (const SearchHit& hit : hits) {
        // The path's own bytes, so that a script can open a file whose name is not UTF-8.
        const QByteArray path = nativeFileName(hit.filePath());
        std::fwrite(path.constData(), 1, static_cast<std::size_t>(path.size()), stdout);
        std::fputc('\n', stdout);
    }
    return hits.empty() ? ExitNothingFound : ExitFound;
}

} // namespace zelkova::cli
