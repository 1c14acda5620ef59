#pragma once

#include <QString>

// The fixed texts of the search window.
namespace zelkova::texts {

using namespace Qt::Literals::StringLiterals;

inline const QString SearchCaption = u"Zelkova 検索"_s;
inline const QString SearchPlaceholder = u"ファイル名・フォルダ・説明 (スペースで区切って複数語)"_s;
// %1: drawings indexed so far.
inline const QString SearchIndexing = u"索引作成中 ... %1 ファイル"_s;
// %1: drawings found; %2: drawings in the index.
inline const QString SearchFound = u"%1 件 / %2 ファイル"_s;
// %1: the limit of results shown.
inline const QString SearchFoundMore = u"%1 件以上 / %2 ファイル"_s;
inline const QString SearchIndexFailed = u"索引ファイルを開けません"_s;
inline const QString SearchUnreachable = u"  (接続できません)"_s;
inline const QString SearchSettingsFileName = u"ZelkovaSearch.ini"_s;

} // namespace zelkova::texts
