#pragma once

#include <QString>

// The fixed texts of the main window's insertion and conversion commands: menu captions they set,
// and the messages they show.
namespace zelkova::texts {

using namespace Qt::Literals::StringLiterals;

// The caption of the LISP load item after the insertion settings were confirmed: this prefix
// followed by the whole LISP file text as entered.
inline const QString LispLoadCaptionPrefix = u"ロード "_s;

// The caption of the target menu item: this prefix followed by the chosen program's name.
inline const QString TargetPrefix = u"ターゲット = "_s;

// The target's name as it must occur in the target caption.
inline const QString TargetKeyAcad = u"Auto"_s;
inline const QString TargetKeyBrics = u"Brics"_s;
inline const QString TargetKeyIjcad = u"IJ"_s;

inline const QString AcadNotFound = u"有効な AutoCAD が見つかりません．"_s;
inline const QString BricsNotFound = u"有効な BricsCAD が見つかりません．"_s;
inline const QString IjcadNotFound = u"有効な IJCAD が見つかりません．"_s;
// Shown instead of the messages above when no CAD program can be reached at all: a program built
// without the CAD link, or one that reached no X display to type into.
inline const QString CadLinkNotBuilt
    = u"この Zelkova は CAD 連携なしでビルドされているため、CAD へ挿入できません．"_s;
inline const QString CadLinkNoDisplay
    = u"X ディスプレイ（XTest 拡張付き）に接続できないため、CAD へ挿入できません．"_s;
// Follows a file path: the file does not exist.
inline const QString NotFoundSuffix = u" が見つかりません．"_s;
// The insert command quotes the path without any escape, so a path holding a double quote or a
// control character cannot be typed into it safely; follows the path and a line feed.
inline const QString UnsafeInsertName
    = u"ファイル名に二重引用符（\"）か制御文字が含まれているため、挿入コマンドでは挿入できません．"_s;

// A path holding bytes that are not text (a name that is not UTF-8) cannot be typed into the
// CAD program; follows the path and a line feed.
inline const QString NameNotText
    = u"ファイル名に文字として読めないバイトが含まれているため、CAD へは送れません．"_s;

inline const QString ConverterNotFound = u"ODAFileConverter.exe が見つかりません．"_s;
// Follows a path and a line feed.
inline const QString FileNotFound = u"ファイルが見つかりません．"_s;
inline const QString Converting = u"DWG->DXF 変換中... "_s;
inline const QString StartFailed = u"起動に失敗しました．"_s;
inline const QString StartFailedCaption = u"エラー"_s;
// Follow the DXF path and a line feed; %1 is the exit code or signal number.
inline const QString ConverterExitError = u"ODAFileConverter がエラーで終了しました（終了コード %1）．"_s;
inline const QString ConverterCrashed = u"ODAFileConverter が異常終了しました（シグナル %1）．"_s;
inline const QString ConverterEmptyOutput = u"ODAFileConverter が空のファイルを書きました．"_s;
inline const QString ConverterCopyFailed = u"変換用の一時フォルダにコピーできませんでした．"_s;
inline const QString CacheWriteFailed = u"変換したファイルを保存できませんでした．"_s;
// Heads the converter's last error output in a message.
inline const QString ConverterErrorOutput = u"ODAFileConverter のエラー出力:"_s;

} // namespace zelkova::texts
