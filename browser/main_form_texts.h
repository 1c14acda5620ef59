/*
 * Holds the fixed user-visible texts: captions of the main and splash windows, their buttons and
 * menu items, status and warning messages, and defaults for the settings. Several are pieces
 * joined to other text at run time, and two carry a %1 that QString::arg fills with a count.
 */
#pragma once

#include <QString>

#include "library/library_file_names.h"

// The fixed texts of the main window and the splash window.
namespace zelkova::texts {

using namespace Qt::Literals::StringLiterals;

inline const QString AppCaption = u"Zelkova"_s;
inline const QString VersionText = u"Zelkova.exe 2023.05.07"_s;
inline const QString SplashLabel1 = u"Zelkova.exe"_s;
inline const QString SplashLabel2 = u"データ読み込み中 ..."_s;

inline const QString Button2Caption = u"追加"_s;
inline const QString Button3Caption = u"削除"_s;
inline const QString SpeedButton3Caption = u"<<"_s;
inline const QString SpeedButton4Caption = u">>"_s;

// Only one of the two is shown, chosen by whether previews are clipped.
inline const QString N10ClipCaption = u"プレビューイメージ=拡大"_s;
inline const QString N10WholeCaption = u"プレビューイメージ=そのまま"_s;
inline const QString N11Caption = u"拡大"_s;
inline const QString N12Caption = u"そのまま"_s;
inline const QString ODAFileConverter1Caption = u"ODAFileConverter.exe を登録 ..."_s;
inline const QString ODAFileConverter2Caption = u"変換中 ODAFileConverter を表示"_s;
inline const QString CAD1Caption = u"ターゲットCAD"_s;
// A whole caption with the target name included, unlike the bare target names below it.
inline const QString DefaultTarget = u"ターゲット = BricsCAD"_s;
inline const QString AutoCADCaption = u"AutoCAD"_s;
inline const QString BricsCADCaption = u"BricsCAD"_s;
inline const QString IJCADCaption = u"IJCAD"_s;
inline const QString N6Caption = u"挿入設定 ..."_s;
inline const QString N8Caption = u"■ 説明ファイル作成、編集（メモ帳起動）"_s;
inline const QString LibrarySearch1Caption = u"■ ライブラリ検索 ..."_s;
inline const QString LISP1Caption = u"■ ロード LISP"_s;
// Followed by the file-name part of the chosen LISP file.
inline const QString LISP1LoadPrefix = u"■ロード "_s;
inline const QString DWGDXF1Caption = u"■ DWG->DXF 変換 -> 表示 ..."_s;
inline const QString CAD2Caption = u"■ CAD へ挿入（コマンド）"_s;
inline const QString CAD3Caption = u"■ CAD へ挿入（分解＋パージ）"_s;
inline const QString CAD4Caption = u"■ CAD へ挿入（配線カット＋繰り返し）"_s;
inline const QString N14Caption = u"フォームサイズ"_s;
inline const QString WidthWidth11Caption = u"Width = Width +1"_s;
inline const QString WidthWidth12Caption = u"Width = Width - 1"_s;
inline const QString HeightHeight11Caption = u"Height = Height +1"_s;
inline const QString HeightHeight12Caption = u"Height = Height -1"_s;
inline const QString N5Caption = u"■ バージョン情報 ..."_s;

inline const QString FolderSearching = u"フォルダ検索中 ..."_s;
inline const QString DwgSearching = u"DWG ファイル検索中 ..."_s;
inline const QString FolderDialogCaption = u"フォルダの指定"_s;
// Appended to the folder path in the removal question.
inline const QString RemoveQuestionTail = u" の登録を削除しますか？"_s;
inline const QString MissingFolder = u"指定されたパスが見つかりません。"_s;
// Appended to a file name; the leading blank line sets the reason apart from the name.
inline const QString NotWrittenBackSuffix
    = u"\n\nこのファイルには読み取れない文字があります。内容を失わないよう、このファイルは書き換えません。"_s;
// %1 receives the number of folders the scan had to skip.
inline const QString SkippedFolders = u"読み込めないフォルダ %1 個を飛ばしました。"_s;
inline const QString HintFileNotRead = u"説明ファイルを読み込めません。"_s;
inline const QString HintFileNotWritten = u"説明ファイルを書き込めません。"_s;
inline const QString FolderNameNotText = u"フォルダ名に文字として読めないバイトが含まれています。"_s;
inline const QString SettingsNotWritten = u"設定を保存できません。"_s;
// %1 receives the number of names that cannot be keys in the description file.
inline const QString NamesLeftOut
    = u"説明ファイルに書けない名前 (改行や文字でないバイトを含む) のファイル %1 個を除きました。"_s;
// Asked only when no description file exists yet and at least one name fits.
inline const QString SkeletonQuestion = u"説明ファイル ZelkovaHint.txt のたたき台を作成しますか？"_s;

// Settings defaults.
inline const QString DefaultLspName = u"PRUNEZQ508.lsp"_s;
inline const QString DefaultFuncName1 = u"pqa_dxfIn_exp"_s;
inline const QString DefaultFuncName2 = u"pqa_dxfIn_cut"_s;

} // namespace zelkova::texts
