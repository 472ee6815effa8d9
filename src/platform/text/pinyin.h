#pragma once
// Finding names by their pinyin, as a Chinese office finds 张三 by typing
// "zhangsan", "zhang san", "zs" or "zhangs": each character of a name is
// read as one syllable (ICU's Han-Latin transliteration, tones dropped),
// the surname by its reading as a surname (曾 zeng, 单 shan, 尉迟 yuchi,
// which ICU reads ceng, dan, weichi; the common reading is taken as well).
// Typed text is matched syllable by syllable: each syllable by its whole
// reading, by a beginning of it (at least its first letter), or by the
// character itself, so characters and pinyin mix ("张s"). A character with
// no reading (a rare one) is matched by itself only.
//
// A character's reading is worked out once in the process and kept; a
// name's syllables are put together from those on every test (on the stack,
// pointing at the kept readings), so nothing is stored beside the names.
#include <QString>
#include <QByteArrayView>
#include <QStringView>

namespace text {

// The typed text as the matcher compares it: full-width forms folded, Latin
// letters in lower case without their tone marks ("lǚ" as "lu", "v" as "u"),
// spaces, apostrophes and the middle dot left out. Empty when the text holds
// no Latin letter: characters alone are found by plain containment.
QString pinyinQuery(const QString &typed);

// Does the name match a query made by pinyinQuery()? `whole`: the query
// stands for the whole name, every syllable from the first to the last;
// otherwise for a run of the name's syllables starting anywhere in it.
bool pinyinMatches(QStringView name, const QString &query, bool whole);
// The same for a name held as UTF-8 (as the engine stores text), read
// without a copy.
bool pinyinMatchesUtf8(QByteArrayView name, const QString &query, bool whole);

// The name's readings, one a syllable, separated by spaces ("zeng guo fan");
// a character without a reading stands as itself.
QString pinyinOf(const QString &name);

} // namespace text
